#pragma once
// Resumable download into a file: the bytes already on disk stay and the body is appended.
// Ask for the rest with SetRequestHeader("Range", handler.RangeHeader()). A 206 reply
// appends when its Content-Range starts where the file ends (else the body is refused);
// a 200 reply (the server ignored the range) starts the file over; an error status never
// touches the file. The file is not renamed: the caller decides when it is complete.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/web/DownloadHandler.h"

namespace engine::web {

class DownloadHandlerAppendFile final : public DownloadHandler {
public:
    explicit DownloadHandlerAppendFile(std::filesystem::path path);
    ~DownloadHandlerAppendFile() override;
    DownloadHandlerAppendFile(const DownloadHandlerAppendFile&) = delete;
    DownloadHandlerAppendFile& operator=(const DownloadHandlerAppendFile&) = delete;

    bool ReceiveResponse(const ResponseInfo& response) override;
    bool ReceiveData(std::span<const std::byte> data) override;
    bool CompleteContent(bool success) override;

    const std::filesystem::path& path() const { return m_Path; }
    // Length of the file when the handler was made: the first byte to ask for.
    std::int64_t resumeOffset() const { return m_ResumeOffset; }
    // "bytes=N-" with N the resume offset.
    std::string RangeHeader() const;
    // Any thread: bytes in the file now, and the file's expected full length (-1 unknown).
    std::int64_t fileLength() const { return m_FileLength.load(std::memory_order_relaxed); }
    std::int64_t expectedLength() const { return m_ExpectedLength.load(std::memory_order_relaxed); }
    // True when a 200 reply replaced what was on disk.
    bool restarted() const { return m_Restarted; }

private:
    void Close();

    std::filesystem::path m_Path;
    std::int64_t m_ResumeOffset = 0;
    std::FILE* m_File = nullptr;
    std::atomic<std::int64_t> m_FileLength{0};
    std::atomic<std::int64_t> m_ExpectedLength{-1};
    bool m_Restarted = false;
};

}  // namespace engine::web
