#pragma once
// Writes the body to a temporary file beside the target and renames it into place only
// when the whole body arrived with a success status, so the target is never half-written.
// An error status never touches the disk. With SetMaxBytes a reply announcing more, or a
// body without a length that runs past it, fails the request.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/web/DownloadHandler.h"

namespace engine::web {

class DownloadHandlerFile final : public DownloadHandler {
public:
    explicit DownloadHandlerFile(std::filesystem::path target);
    ~DownloadHandlerFile() override;
    DownloadHandlerFile(const DownloadHandlerFile&) = delete;
    DownloadHandlerFile& operator=(const DownloadHandlerFile&) = delete;

    bool ReceiveResponse(const ResponseInfo& response) override;
    bool ReceiveData(std::span<const std::byte> data) override;
    bool CompleteContent(bool success) override;

    // The process that wrote a temporary file of this handler for a target named
    // `targetName` ("data.bundle.<pid>-<n>.part"); 0 when the name is not of that form.
    static long TemporaryFileOwner(std::string_view fileName, std::string_view targetName);

    // Set before sending; -1: no limit.
    void SetMaxBytes(std::int64_t bytes) { m_MaxBytes = bytes; }

    const std::filesystem::path& target() const { return m_Target; }
    const std::filesystem::path& temporaryPath() const { return m_Temp; }

private:
    void Discard();

    std::filesystem::path m_Target;
    std::filesystem::path m_Temp;
    std::FILE* m_File = nullptr;
    std::int64_t m_MaxBytes = -1;
    std::int64_t m_Written = 0;
};

}  // namespace engine::web
