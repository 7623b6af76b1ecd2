/*
 * Streams a body into a uniquely named temporary file and moves it over the target as the last
 * step of a successful transfer. ReceiveResponse opens the file, ReceiveData counts and writes,
 * and CompleteContent flushes, closes and renames. Failures in CompleteContent and the destructor
 * go through Discard, which removes the temporary file. TemporaryFileOwner reads the process id
 * back out of such a name.
 */
#include "engine/web/DownloadHandlerFile.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <system_error>

#include "engine/core/Format.h"

namespace engine::web {

namespace {
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
    // Unique per handler, so two downloads of one target never share a temporary file.
    static std::atomic<unsigned> s_Counter{0};
    auto name = target.filename().string();
    // The process id separates running processes and the counter separates handlers within one.
    // TemporaryFileOwner parses this form, so the two must change together.
    name += Format(".{0}-{1}.part", static_cast<long>(::getpid()), s_Counter.fetch_add(1));
    return target.parent_path() / name;
}
}  // namespace

long DownloadHandlerFile::TemporaryFileOwner(std::string_view fileName, std::string_view targetName) {
    constexpr std::string_view kSuffix = ".part";
    // The size test comes first: it keeps the index below in range and leaves at least one
    // character between the dot and the suffix.
    if (fileName.size() <= targetName.size() + 1 + kSuffix.size() || !fileName.starts_with(targetName) ||
        fileName[targetName.size()] != '.' || !fileName.ends_with(kSuffix))
        return 0;
    // For target "data.bundle", the name "data.bundle.412-3.part" leaves "412-3" here, and the
    // result is 412.
    std::string_view middle = fileName.substr(targetName.size() + 1, fileName.size() - targetName.size() - 1 - kSuffix.size());
    long pid = 0;
    unsigned counter = 0;
    auto [dash, ec] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    if (ec != std::errc() || pid <= 0 || dash == middle.data() + middle.size() || *dash != '-') return 0;
    auto [end, ec2] = std::from_chars(dash + 1, middle.data() + middle.size(), counter);
    if (ec2 != std::errc() || end != middle.data() + middle.size()) return 0;
    return pid;
}

DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path target)
    : m_Target(std::move(target)), m_Temp(TemporaryPathFor(m_Target)) {}

DownloadHandlerFile::~DownloadHandlerFile() { Discard(); }

bool DownloadHandlerFile::ReceiveResponse(const ResponseInfo& response) {
    if (response.IsErrorStatus()) return false;
    if (!response.IsSuccessStatus()) return Fail(Format("status {0} carries no file", response.statusCode));
    if (m_MaxBytes >= 0 && response.contentLength > m_MaxBytes)
        return Fail(Format("reply announces {0} bytes, more than the expected {1}", response.contentLength, m_MaxBytes));
    std::error_code ec;
    if (m_Target.has_parent_path()) std::filesystem::create_directories(m_Target.parent_path(), ec);
    m_File = std::fopen(m_Temp.c_str(), "wb");
    if (!m_File) return Fail(Format("cannot create {0}", m_Temp.string()));
    return true;
}

bool DownloadHandlerFile::ReceiveData(std::span<const std::byte> data) {
    if (!m_File) return Fail("no open file");
    // m_Written never passes m_MaxBytes when a limit is set, so the remainder is not negative.
    // With a limit of 100 and 90 written, a piece of 11 bytes is refused.
    if (m_MaxBytes >= 0 && static_cast<std::int64_t>(data.size()) > m_MaxBytes - m_Written)
        return Fail(Format("body runs past the expected {0} bytes of {1}", m_MaxBytes, m_Target.string()));
    if (std::fwrite(data.data(), 1, data.size(), m_File) != data.size()) {
        return Fail(Format("cannot write {0}", m_Temp.string()));
    }
    m_Written += static_cast<std::int64_t>(data.size());
    return true;
}

bool DownloadHandlerFile::CompleteContent(bool success) {
    if (!success) {
        Discard();
        return true;
    }
    if (!m_File) return Fail("no body file was opened");
    // The data is synced before the rename, so the target's name is not given to contents the
    // system has yet to write out.
    bool flushed = std::fflush(m_File) == 0 && ::fsync(::fileno(m_File)) == 0;
    bool closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    if (!flushed || !closed) {
        Discard();
        return Fail(Format("cannot write {0}", m_Temp.string()));
    }
    std::error_code ec;
    // Both paths share a directory, so this is a rename within it, which on POSIX replaces an
    // existing target in one step.
    std::filesystem::rename(m_Temp, m_Target, ec);
    if (ec) {
        Discard();
        return Fail(Format("cannot move {0} to {1}: {2}", m_Temp.string(), m_Target.string(), ec.message()));
    }
    return true;
}

void DownloadHandlerFile::Discard() {
    if (m_File) {
        std::fclose(m_File);
        m_File = nullptr;
    }
    std::error_code ec;
    // A file that is not there is no error, so the destructor can call this after a successful
    // rename or when nothing was opened.
    std::filesystem::remove(m_Temp, ec);
}

}  // namespace engine::web
