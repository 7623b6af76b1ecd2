#include "startup/pool/PooledInstanceProviderSettings.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include "engine/core/JsonText.h"

namespace Corvane::Addressable {

PooledInstanceProviderSettings PooledInstanceProviderSettings::FromJson(std::string_view text) {
    std::string error;
    nlohmann::json json = engine::ParseJson(text, error);
    if (json.is_discarded()) throw std::invalid_argument("not valid JSON: " + error);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    PooledInstanceProviderSettings settings;
    auto it = json.find("releaseTime");
    if (it == json.end()) return settings;
    if (!it->is_number()) throw std::invalid_argument("\"releaseTime\" is not a number");
    // Out-of-range values saturate instead of overflowing the float.
    double seconds = std::clamp(it->get<double>(), -static_cast<double>(std::numeric_limits<float>::max()),
                                static_cast<double>(std::numeric_limits<float>::max()));
    settings.releaseTime = static_cast<float>(seconds);
    return settings;
}

}  // namespace Corvane::Addressable
