/*
 * Moves whole files between disk and memory with POSIX calls, reporting failure as false plus a
 * text that names the path. Reading takes the size by seeking to the end, loops until the buffer
 * is full, and touches out only on success. Writing fills a temporary sibling, syncs it and
 * renames it over the target, which keeps its old content until that last step. Both loops
 * continue after short transfers and retry calls interrupted by a signal.
 */
#include "engine/content/BundleFileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Format.h"

namespace engine::content {

namespace {

// Closes the descriptor on every return path. A copy would close it twice, so keep it local.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

bool ReadBundleFileBytes(const std::filesystem::path& path, BundleFileBytes& out, std::string& error) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        error = Format("cannot open '{0}': {1}", path.string(), ErrnoText());
        return false;
    }
    off_t end = ::lseek(file.fd, 0, SEEK_END);
    if (end < 0 || ::lseek(file.fd, 0, SEEK_SET) < 0) {
        error = Format("cannot read '{0}': {1}", path.string(), ErrnoText());
        return false;
    }
    auto size = static_cast<std::size_t>(end);
    // Left uninitialised because the loop below overwrites every byte before out receives the
    // buffer.
    auto data = std::make_unique_for_overwrite<std::byte[]>(size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(file.fd, data.get() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end came before size bytes were read; errno is not set then, hence the
        // separate text.
        if (n <= 0) {
            error = Format("cannot read '{0}': {1}", path.string(), n < 0 ? ErrnoText() : std::string("file shrank while read"));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    out.data = std::move(data);
    out.size = size;
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes, std::string& error) {
    static std::atomic<unsigned> s_Counter{0};
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Staying in the target's folder keeps the rename within one file system. The process id
    // separates processes and the counter separates calls within one, as in data.bundle.812-0.tmp.
    auto temp = path;
    temp += Format(".{0}-{1}.tmp", static_cast<long>(::getpid()), s_Counter.fetch_add(1));
    {
        Fd file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) {
            error = Format("cannot create '{0}': {1}", temp.string(), ErrnoText());
            return false;
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = Format("cannot write '{0}': {1}", temp.string(), ErrnoText());
                std::filesystem::remove(temp, ec);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // incomplete content.
        if (::fsync(file.fd) != 0) {
            error = Format("cannot write '{0}': {1}", temp.string(), ErrnoText());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = Format("cannot move '{0}' to '{1}': {2}", temp.string(), path.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    return WriteFileAtomically(path, {reinterpret_cast<const std::byte*>(text.data()), text.size()}, error);
}

}  // namespace engine::content
