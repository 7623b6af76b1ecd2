#include "engine/web/DownloadHandlerAppendFile.h"

#include <charconv>
#include <system_error>

#include "engine/core/Format.h"

namespace engine::web {

namespace {
// The first byte position of "bytes START-END/TOTAL"; -1 when the header is absent or malformed.
std::int64_t ContentRangeStart(std::string_view value) {
    constexpr std::string_view kUnit = "bytes ";
    if (value.substr(0, kUnit.size()) != kUnit) return -1;
    value.remove_prefix(kUnit.size());
    std::int64_t start = -1;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), start);
    if (ec != std::errc() || end == value.data() + value.size() || *end != '-') return -1;
    return start;
}
}  // namespace

DownloadHandlerAppendFile::DownloadHandlerAppendFile(std::filesystem::path path) : m_Path(std::move(path)) {
    std::error_code ec;
    auto size = std::filesystem::file_size(m_Path, ec);
    m_ResumeOffset = ec ? 0 : static_cast<std::int64_t>(size);
    m_FileLength.store(m_ResumeOffset);
}

DownloadHandlerAppendFile::~DownloadHandlerAppendFile() { Close(); }

std::string DownloadHandlerAppendFile::RangeHeader() const { return Format("bytes={0}-", m_ResumeOffset); }

bool DownloadHandlerAppendFile::ReceiveResponse(const ResponseInfo& response) {
    if (response.IsErrorStatus()) return false;
    if (!response.IsSuccessStatus()) return Fail(Format("status {0} carries no file", response.statusCode));
    std::int64_t base = 0;
    const char* mode = "wb";
    if (response.statusCode == 206) {
        auto start = ContentRangeStart(response.GetHeader("Content-Range"));
        if (start != m_ResumeOffset) {
            return Fail(Format("partial reply starts at byte {0}, the file holds {1}", start, m_ResumeOffset));
        }
        base = m_ResumeOffset;
        mode = "ab";
    } else {
        m_Restarted = m_ResumeOffset > 0;
    }
    std::error_code ec;
    if (m_Path.has_parent_path()) std::filesystem::create_directories(m_Path.parent_path(), ec);
    m_File = std::fopen(m_Path.c_str(), mode);
    if (!m_File) return Fail(Format("cannot open {0}", m_Path.string()));
    m_FileLength.store(base, std::memory_order_relaxed);
    m_ExpectedLength.store(response.contentLength >= 0 ? base + response.contentLength : -1, std::memory_order_relaxed);
    return true;
}

bool DownloadHandlerAppendFile::ReceiveData(std::span<const std::byte> data) {
    if (!m_File) return Fail("no open file");
    if (std::fwrite(data.data(), 1, data.size(), m_File) != data.size()) {
        return Fail(Format("cannot write {0}", m_Path.string()));
    }
    m_FileLength.fetch_add(static_cast<std::int64_t>(data.size()), std::memory_order_relaxed);
    return true;
}

bool DownloadHandlerAppendFile::CompleteContent(bool success) {
    if (!m_File) return true;
    bool ok = std::fflush(m_File) == 0;
    ok = (std::fclose(m_File) == 0) && ok;
    m_File = nullptr;
    if (!ok && success) return Fail(Format("cannot write {0}", m_Path.string()));
    return true;
}

void DownloadHandlerAppendFile::Close() {
    if (m_File) {
        std::fclose(m_File);
        m_File = nullptr;
    }
}

}  // namespace engine::web
