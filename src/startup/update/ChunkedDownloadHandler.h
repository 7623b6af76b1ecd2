#pragma once
// Resumable download of one file. The body grows a temporary file (target + ".ptg") that a
// marker file beside the target names while the download is unfinished; each try asks for
// the bytes after those on disk and the finished file is moved to the target's name.
//
//   auto request = engine::web::WebRequest::Get(url, nullptr);
//   auto handler = CV::ChunkedDownloadHandler::Attach(*request, target);
//   request->SendWebRequest();
//
// The web worker calls ReceiveResponse, ReceiveData and CompleteContent; progress and the
// lengths may be read from any thread, everything else on the main thread after completion.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/web/DownloadHandler.h"
#include "engine/web/DownloadHandlerAppendFile.h"

namespace engine::web {
class WebRequest;
}

namespace CV {

class ChunkedDownloadHandler final : public engine::web::DownloadHandler {
public:
    // The largest piece written to the file at once.
    static constexpr std::size_t kBufferSize = 204800;
    static constexpr std::string_view kDownloadSuffix = ".ptg";
    static constexpr std::string_view kDeclareSuffix = ".pti";

    // Prepares the marker and the temporary file for `target`.
    explicit ChunkedDownloadHandler(std::filesystem::path target);
    ~ChunkedDownloadHandler() override = default;
    ChunkedDownloadHandler(const ChunkedDownloadHandler&) = delete;
    ChunkedDownloadHandler& operator=(const ChunkedDownloadHandler&) = delete;

    // Makes a handler for `target`, asks `request` for the bytes after those on disk and
    // makes the handler its download handler. Call before sending.
    static std::shared_ptr<ChunkedDownloadHandler> Attach(engine::web::WebRequest& request, std::filesystem::path target);

    // The full size the file should reach; settles a 416 reply that names no total, and no
    // reply may make the file larger.
    void SetExpectedSize(std::int64_t bytes) {
        m_ExpectedSize = bytes;
        m_File.SetMaxLength(bytes);
    }
    // A cap on the file's size when no size is known (a reply without a length could
    // otherwise fill the disk).
    void SetMaxSize(std::int64_t bytes) { m_File.SetMaxLength(bytes); }

    bool ReceiveResponse(const engine::web::ResponseInfo& response) override;
    bool ReceiveData(std::span<const std::byte> data) override;
    bool CompleteContent(bool success) override;

    // "bytes=N-" with N the bytes already on disk.
    std::string RangeHeader() const { return m_File.RangeHeader(); }
    // Any thread.
    std::int64_t contentLength() const { return m_ContentLength.load(std::memory_order_relaxed); }
    std::int64_t downloadedLength() const { return m_File.fileLength(); }
    float GetProgress() const;
    // True once the target holds the whole file and the temporary file and marker are gone.
    bool completed() const { return m_Completed.load(std::memory_order_acquire); }
    // The temporary path while unfinished, the target once completed.
    const std::filesystem::path& filePath() const { return completed() ? m_FilePath : m_TempPath; }
    const std::filesystem::path& targetPath() const { return m_FilePath; }
    const std::filesystem::path& tempPath() const { return m_TempPath; }
    const std::filesystem::path& markerPath() const { return m_CrcPath; }
    // The status of the final response; 0 before one arrived.
    long responseStatus() const { return m_Status; }

    // CRC-32 of the text's bytes as lower-case hexadecimal, at least two digits.
    static std::string CalculateCrc32(std::string_view text);
    static std::string FormatCrc(std::uint32_t crc);

private:
    void CheckLocalDownloadPackage();
    void DeleteStaleTemp(const std::string& recorded) const;
    bool FinishUnsatisfiedRange();
    bool FinishTransfer();
    bool MoveToTarget();

    std::filesystem::path m_FilePath;
    std::filesystem::path m_TempPath;
    std::filesystem::path m_CrcPath;
    std::string m_SetupError;
    engine::web::DownloadHandlerAppendFile m_File;
    std::atomic<std::int64_t> m_ContentLength{0};
    std::atomic<bool> m_Completed{false};
    std::int64_t m_ExpectedSize = -1;
    std::int64_t m_UnsatisfiedTotal = -1;  // the total of a 416 reply's Content-Range
    long m_Status = 0;
    bool m_ContentLengthReceived = false;
    bool m_DiscardTemp = false;  // a partial reply that does not fit: start over next time
};

}  // namespace CV
