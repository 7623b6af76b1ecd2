#pragma once
// Keeps the body in memory, up to a cap: a larger body fails the request as a
// data-processing error instead of growing without bound.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/DownloadHandler.h"

namespace engine::web {

class DownloadHandlerBuffer final : public DownloadHandler {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u * 1024u * 1024u;

    explicit DownloadHandlerBuffer(std::size_t maxBytes = kDefaultMaxBytes) : m_MaxBytes(maxBytes) {}

    bool ReceiveResponse(const ResponseInfo& response) override;
    bool ReceiveData(std::span<const std::byte> data) override;

    // Main thread, after completion. An error status keeps its body too.
    std::span<const std::byte> data() const { return m_Body; }
    std::string_view text() const { return {reinterpret_cast<const char*>(m_Body.data()), m_Body.size()}; }
    // Moves the body out (to open it as a bundle without a copy).
    std::vector<std::byte> TakeBytes() { return std::move(m_Body); }
    std::size_t maxBytes() const { return m_MaxBytes; }

private:
    std::size_t m_MaxBytes;
    std::vector<std::byte> m_Body;
};

}  // namespace engine::web
