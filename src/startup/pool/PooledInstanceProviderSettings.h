#pragma once
// The provider's settings text from the runtime settings, as JSON: {"releaseTime": seconds}.
#include <string_view>

namespace Corvane::Addressable {

struct PooledInstanceProviderSettings {
    static constexpr float kDefaultReleaseTime = 10.0f;

    float releaseTime = 0.0f;

    // Throws std::invalid_argument for text that is not a JSON object or whose
    // "releaseTime" is not a number; a missing key gives 0.
    static PooledInstanceProviderSettings FromJson(std::string_view text);
};

}  // namespace Corvane::Addressable
