#include "startup/update/ChunkedDownloadHandler.h"

#include <zlib.h>

#include <charconv>
#include <system_error>

#include "engine/assets/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/web/WebRequest.h"
#include "framework/utility/PathUtility.h"

namespace CV {

namespace fs = std::filesystem;
using engine::Debug;
using engine::Format;
using engine::LogType;

namespace {

constexpr long kPartialContent = 206;
constexpr long kRangeNotSatisfiable = 416;
// A marker holds one path; anything longer is not ours.
constexpr std::uintmax_t kMarkerMaxBytes = 4096;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// The total of "bytes */TOTAL"; -1 when absent or malformed.
std::int64_t UnsatisfiedRangeTotal(std::string_view value) {
    constexpr std::string_view kPrefix = "bytes */";
    if (value.substr(0, kPrefix.size()) != kPrefix) return -1;
    value.remove_prefix(kPrefix.size());
    std::int64_t total = -1;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), total);
    if (ec != std::errc() || end != value.data() + value.size() || total < 0) return -1;
    return total;
}

std::int64_t FileLength(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

ChunkedDownloadHandler::ChunkedDownloadHandler(fs::path target)
    : m_FilePath(std::move(target)),
      m_TempPath(WithSuffix(m_FilePath, kDownloadSuffix)),
      m_CrcPath(m_FilePath.parent_path() / (CalculateCrc32(m_FilePath.string()) + std::string(kDeclareSuffix))),
      m_File(m_TempPath) {
    CheckLocalDownloadPackage();
    m_ContentLength.store(m_File.resumeOffset(), std::memory_order_relaxed);
}

std::shared_ptr<ChunkedDownloadHandler> ChunkedDownloadHandler::Attach(engine::web::WebRequest& request, fs::path target) {
    auto handler = std::make_shared<ChunkedDownloadHandler>(std::move(target));
    request.SetRequestHeader("Range", handler->RangeHeader());
    request.SetDownloadHandler(handler);
    return handler;
}

std::string ChunkedDownloadHandler::FormatCrc(std::uint32_t crc) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[crc & 0xF]);
        crc >>= 4;
    } while (crc != 0);
    if (out.size() < 2) out.insert(out.begin(), '0');
    return out;
}

std::string ChunkedDownloadHandler::CalculateCrc32(std::string_view text) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed long texts in parts.
    while (!text.empty()) {
        auto part = static_cast<uInt>(std::min<std::size_t>(text.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), part);
        text.remove_prefix(part);
    }
    return FormatCrc(static_cast<std::uint32_t>(crc));
}

void ChunkedDownloadHandler::CheckLocalDownloadPackage() {
    std::error_code ec;
    auto status = fs::symlink_status(m_CrcPath, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status) || fs::file_size(m_CrcPath, ec) > kMarkerMaxBytes) {
            Debug::LogFormat(LogType::Warning, "download marker {0} is not a marker file; left alone", m_CrcPath.string());
            return;
        }
        std::string recorded;
        if (engine::ReadFile(m_CrcPath, recorded) && recorded == m_TempPath.string()) return;
        DeleteStaleTemp(recorded);
    }
    std::string error;
    if (!engine::WriteFileAtomically(m_CrcPath, m_TempPath.string(), &error)) {
        m_SetupError = Format("cannot write the download marker {0}: {1}", m_CrcPath.string(), error);
        Debug::LogError(m_SetupError);
    }
}

// The marker may name the temporary file of another target that shares its name. Only a
// regular ".ptg" file directly in this folder is ours to delete, whatever the marker says.
void ChunkedDownloadHandler::DeleteStaleTemp(const std::string& recorded) const {
    if (recorded.empty()) return;
    fs::path stale(recorded);
    std::string name = stale.filename().string();
    bool inFolder = stale.is_absolute() && stale.lexically_normal().parent_path() == m_FilePath.parent_path().lexically_normal();
    bool ptg = PathUtility::IsPlainFileName(name) && name.size() > kDownloadSuffix.size() && name.ends_with(kDownloadSuffix);
    std::error_code ec;
    if (!inFolder || !ptg || !fs::is_regular_file(fs::symlink_status(stale, ec))) {
        if (fs::exists(fs::symlink_status(stale, ec))) {
            Debug::LogFormat(LogType::Warning, "download marker {0} names {1}, which is not a download of this folder; kept",
                             m_CrcPath.string(), recorded);
        }
        return;
    }
    if (fs::remove(stale, ec)) Debug::LogFormat(LogType::Log, "removed the unfinished download {0}", recorded);
}

bool ChunkedDownloadHandler::ReceiveResponse(const engine::web::ResponseInfo& response) {
    if (!m_SetupError.empty()) return Fail(m_SetupError);
    m_Status = response.statusCode;
    if (response.statusCode == kRangeNotSatisfiable) {
        // Nothing more to send: the file on disk is either whole or not ours to keep.
        m_UnsatisfiedTotal = UnsatisfiedRangeTotal(response.GetHeader("Content-Range"));
        return false;
    }
    // An error status's body is the server's page, never part of the file.
    if (response.IsErrorStatus()) return false;
    if (response.statusCode != 200 && response.statusCode != kPartialContent) {
        return Fail(Format("status {0} carries no file", response.statusCode));
    }
    if (!m_File.ReceiveResponse(response)) {
        m_DiscardTemp = response.statusCode == kPartialContent;
        return Fail(m_File.failure());
    }
    if (!m_ContentLengthReceived && m_File.expectedLength() >= 0) {
        m_ContentLengthReceived = true;
        m_ContentLength.store(m_File.expectedLength(), std::memory_order_relaxed);
    }
    return true;
}

bool ChunkedDownloadHandler::ReceiveData(std::span<const std::byte> data) {
    while (!data.empty()) {
        auto piece = data.first(std::min(data.size(), kBufferSize));
        if (!m_File.ReceiveData(piece)) {
            m_DiscardTemp = m_File.overran();
            return Fail(m_File.failure());
        }
        data = data.subspan(piece.size());
    }
    return true;
}

float ChunkedDownloadHandler::GetProgress() const {
    auto total = contentLength();
    if (total <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(downloadedLength()) / static_cast<double>(total));
}

bool ChunkedDownloadHandler::CompleteContent(bool success) {
    // Closes the temporary file; a failed flush means the bytes on disk are not all there.
    if (!m_File.CompleteContent(success)) return Fail(m_File.failure());
    std::error_code ec;
    if (m_Status == kRangeNotSatisfiable) return FinishUnsatisfiedRange();
    if (m_DiscardTemp) {
        fs::remove(m_TempPath, ec);
        return true;
    }
    if (!success) return true;  // the bytes on disk stay for the next try
    return FinishTransfer();
}

// The server has no bytes after those on disk: the file is whole when it has the full
// size, otherwise it cannot be continued and starts over at the next try.
bool ChunkedDownloadHandler::FinishUnsatisfiedRange() {
    auto length = FileLength(m_TempPath);
    auto total = m_UnsatisfiedTotal >= 0 ? m_UnsatisfiedTotal : m_ExpectedSize;
    if (length > 0 && length == total) return MoveToTarget();
    std::error_code ec;
    fs::remove(m_TempPath, ec);
    Debug::LogFormat(LogType::Warning, "{0} holds {1} bytes that the server cannot continue; starting over",
                     m_TempPath.string(), length < 0 ? 0 : length);
    return true;
}

bool ChunkedDownloadHandler::FinishTransfer() {
    auto length = FileLength(m_TempPath);
    if (length < 0) return Fail("File is not Exist: " + m_TempPath.string());
    auto expected = m_File.expectedLength();
    if (expected >= 0 && length != expected) {
        if (length > expected) {
            std::error_code ec;
            fs::remove(m_TempPath, ec);
        }
        return Fail(Format("{0} holds {1} bytes, expected {2}", m_TempPath.string(), length, expected));
    }
    return MoveToTarget();
}

bool ChunkedDownloadHandler::MoveToTarget() {
    std::error_code ec;
    fs::remove(m_FilePath, ec);
    fs::rename(m_TempPath, m_FilePath, ec);
    if (ec) return Fail(Format("cannot move {0} to {1}: {2}", m_TempPath.string(), m_FilePath.string(), ec.message()));
    fs::remove(m_CrcPath, ec);
    m_Completed.store(true, std::memory_order_release);
    return true;
}

}  // namespace CV
