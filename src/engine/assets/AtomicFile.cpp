/*
 * Replaces or reads a whole file in one call and reports failure through the return value. The
 * writer creates, writes, syncs, closes and renames in that order, and only the last step touches
 * the target's name.
 */
#include "engine/assets/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    fs::path temp = file;
    // The suffix goes on the full path, so the temporary file shares the target's folder; a rename
    // is atomic only within one file system.
    temp += ".tmp" + std::to_string(rng() % 1000000);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(std::strerror(errno));
    std::size_t written = 0;
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the next pass starts at
    // offset 4096 with 5904 left.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The reason is copied first because the cleanup calls can overwrite errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            fs::remove(temp, ec);
            return fail(why);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = std::strerror(errno);
        fs::remove(temp, ec);
        return fail(why);
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(ec.message());
    }
    return true;
}

bool ReadFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // An empty file gets past this check and gives an empty string; after a read error, out is
    // left as it was.
    if (in.bad()) return false;
    out = text.str();
    return true;
}

}  // namespace engine
