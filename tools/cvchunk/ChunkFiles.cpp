#include "cvchunk/ChunkFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace cvchunk {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    std::random_device rd;
    return path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(rd()));
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("Cannot open", path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("Cannot read", path);
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool ownerOnly) {
    std::filesystem::path temp = TempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0) Fail("Cannot create", temp);
    // The temporary file goes on any failure, so no half-written file is ever left behind.
    auto abandon = [&](bool closeFirst) {
        int failure = errno;
        if (closeFirst) ::close(fd);
        ::unlink(temp.c_str());
        errno = failure;
        Fail("Cannot write", path);
    };
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) abandon(true);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) abandon(true);
    if (::close(fd) != 0) abandon(false);
    if (::rename(temp.c_str(), path.c_str()) != 0) abandon(false);
}

}  // namespace cvchunk
