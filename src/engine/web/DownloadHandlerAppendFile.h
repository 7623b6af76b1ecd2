#pragma once
// Resumable download into a file: the bytes already on disk stay and the body is appended.
// Ask for the rest with SetRequestHeader("Range", handler.RangeHeader()). A 206 reply
// appends when its Content-Range starts where the file ends (else the body is refused);
// a 200 reply (the server ignored the range) starts the file over; an error status never
// touches the file. The file is not renamed: the caller decides when it is complete.
// With SetMaxLength the file never grows past that size: a reply announcing more, or a
// body without a length that runs past it, fails the request.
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
    // The most bytes the whole file may hold (the size the caller expects, or a cap); -1: no
    // limit beyond the total a partial reply names. Set before sending.
    void SetMaxLength(std::int64_t bytes) { m_MaxLength = bytes; }
    std::int64_t maxLength() const { return m_MaxLength; }
    // "bytes=N-" with N the resume offset.
    std::string RangeHeader() const;
    // Any thread: bytes in the file now, and the file's expected full length (-1 unknown).
    std::int64_t fileLength() const { return m_FileLength.load(std::memory_order_relaxed); }
    std::int64_t expectedLength() const { return m_ExpectedLength.load(std::memory_order_relaxed); }
    // True when the body ran past the limit: the file holds bytes that are not the file's.
    bool overran() const { return m_Overran; }
    // True when a 200 reply replaced what was on disk.
    bool restarted() const { return m_Restarted; }

private:
    void Close();

    std::filesystem::path m_Path;
    std::int64_t m_ResumeOffset = 0;
    std::FILE* m_File = nullptr;
    std::atomic<std::int64_t> m_FileLength{0};
    std::atomic<std::int64_t> m_ExpectedLength{-1};
    std::int64_t m_MaxLength = -1;
    std::uint64_t m_Limit = 0;  // the file's length may not pass this while receiving
    bool m_Restarted = false;
    bool m_Overran = false;
};

}  // namespace engine::web
