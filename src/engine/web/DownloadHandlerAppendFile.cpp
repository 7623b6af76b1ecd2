/*
 * Resumes a download by appending to what is on disk, or rewrites the file when the server sends
 * the whole body. The constructor fixes the resume offset from the file's size; ReceiveResponse
 * checks the reply against it, settles m_Limit and only then opens the file. ReceiveData holds
 * each piece to that limit, and CompleteContent or the destructor closes the file. The length
 * counters are atomic so that progress can be read while the body is being written.
 */
#include "engine/web/DownloadHandlerAppendFile.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include "engine/core/Format.h"

namespace engine::web {

namespace {
// The largest signed 64-bit value, so a limit taken from it still fits when m_ExpectedLength
// stores it as signed.
constexpr std::uint64_t kNoLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// "bytes START-END/TOTAL" (TOTAL may be "*"). Fields that do not parse stay -1.
struct ContentRange {
    std::int64_t start = -1;
    std::int64_t end = -1;
    std::int64_t total = -1;
};

// from_chars accepts a leading minus, so negative values are refused here. On failure the cursor
// stays put but out may have changed, which is why ParseContentRange parses into locals.
bool ParseNumber(const char*& at, const char* last, std::int64_t& out) {
    auto [next, ec] = std::from_chars(at, last, out);
    if (ec != std::errc() || out < 0) return false;
    at = next;
    return true;
}

ContentRange ParseContentRange(std::string_view value) {
    ContentRange range;
    constexpr std::string_view kUnit = "bytes ";
    if (value.substr(0, kUnit.size()) != kUnit) return range;
    value.remove_prefix(kUnit.size());
    const char* at = value.data();
    const char* last = value.data() + value.size();
    std::int64_t start = -1, end = -1, total = -1;
    if (!ParseNumber(at, last, start) || at == last || *at != '-') return range;
    range.start = start;
    ++at;
    // Requiring end >= start keeps the unsigned end - start + 1 in ReceiveResponse from wrapping.
    if (!ParseNumber(at, last, end) || at == last || *at != '/' || end < start) return range;
    range.end = end;
    ++at;
    // A total of "*" does not parse and stays -1, as does one not above end: "bytes 100-199/200"
    // gives total 200, "bytes 100-199/150" gives -1.
    if (ParseNumber(at, last, total) && at == last && end < total) range.total = total;
    return range;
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
    std::uint64_t limit = m_MaxLength >= 0 ? static_cast<std::uint64_t>(m_MaxLength) : kNoLimit;
    std::int64_t base = 0;
    const char* mode = "wb";
    if (response.statusCode == 206) {
        auto range = ParseContentRange(response.GetHeader("Content-Range"));
        // A missing or malformed header leaves start at -1, which matches no offset, so it is
        // refused here too.
        if (range.start != m_ResumeOffset) {
            return Fail(Format("partial reply starts at byte {0}, the file holds {1}", range.start, m_ResumeOffset));
        }
        // Every length is checked in unsigned arithmetic: the server's numbers may be anything.
        const auto start = static_cast<std::uint64_t>(range.start);
        if (range.end >= 0 && response.contentLength >= 0 &&
            static_cast<std::uint64_t>(response.contentLength) != static_cast<std::uint64_t>(range.end) - start + 1) {
            return Fail(Format("partial reply announces {0} bytes for the range {1}-{2}", response.contentLength, range.start, range.end));
        }
        if (range.total >= 0) limit = std::min(limit, static_cast<std::uint64_t>(range.total));
        base = m_ResumeOffset;
        mode = "ab";
    } else {
        m_Restarted = m_ResumeOffset > 0;
    }
    const auto offset = static_cast<std::uint64_t>(base);
    if (offset > limit) return Fail(Format("the file holds {0} bytes, more than the expected {1}", base, limit));
    if (response.contentLength >= 0 && static_cast<std::uint64_t>(response.contentLength) > limit - offset) {
        return Fail(Format("reply announces {0} bytes after byte {1}, more than the expected {2} in all", response.contentLength, base,
                           limit));
    }
    // The two checks above keep this sum within limit, so it cannot overflow. Appending at byte
    // 100 with 100 bytes announced sets m_Limit to 200.
    m_Limit = response.contentLength >= 0 ? offset + static_cast<std::uint64_t>(response.contentLength) : limit;
    std::error_code ec;
    if (m_Path.has_parent_path()) std::filesystem::create_directories(m_Path.parent_path(), ec);
    // "wb" empties the file, so opening waits until the reply has passed the checks above. A
    // directory that could not be created shows up here as a failed open.
    m_File = std::fopen(m_Path.c_str(), mode);
    if (!m_File) return Fail(Format("cannot open {0}", m_Path.string()));
    m_FileLength.store(base, std::memory_order_relaxed);
    m_ExpectedLength.store(response.contentLength >= 0 ? static_cast<std::int64_t>(m_Limit) : -1, std::memory_order_relaxed);
    return true;
}

bool DownloadHandlerAppendFile::ReceiveData(std::span<const std::byte> data) {
    if (!m_File) return Fail("no open file");
    const auto length = static_cast<std::uint64_t>(m_FileLength.load(std::memory_order_relaxed));
    // The length starts within m_Limit and grows only by pieces that fit, so the subtraction
    // cannot wrap. A piece that is too long is refused whole, before the write.
    if (data.size() > m_Limit - length) {
        m_Overran = true;
        return Fail(Format("body runs past the expected {0} bytes of {1}", m_Limit, m_Path.string()));
    }
    if (std::fwrite(data.data(), 1, data.size(), m_File) != data.size()) {
        return Fail(Format("cannot write {0}", m_Path.string()));
    }
    m_FileLength.fetch_add(static_cast<std::int64_t>(data.size()), std::memory_order_relaxed);
    return true;
}

bool DownloadHandlerAppendFile::CompleteContent(bool success) {
    if (!m_File) return true;
    bool ok = std::fflush(m_File) == 0;
    // fclose comes first in the expression so that the file is closed even when the flush failed.
    // After a failed transfer the bytes stay on disk for a later resume.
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
