#include "startup/version/VersionRequestText.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "framework/utility/PlatformUtility.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/version/DeviceInfo.h"
#include "render/performance/PerformanceSuggestion.h"

namespace CV {

namespace {

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr double kSecondsFromYearOneToUnixEpoch = 719162.0 * 86400.0;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string VersionRequestText::PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

double VersionRequestText::LocalTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    double unixSeconds = duration<double>(now.time_since_epoch()).count();
    std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    return unixSeconds + static_cast<double>(local.tm_gmtoff) + kSecondsFromYearOneToUnixEpoch;
}

std::string VersionRequestText::FormatTimestamp(double seconds) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), seconds, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string VersionRequestText::Build(std::string_view endpoint) {
    using Corvane::Addressable::AddressableManager;
    using Corvane::Addressable::BuiltinConfig;
    const std::string values[] = {
        engine::Application::version(),
        AddressableManager::ResVersion(),
        std::to_string(BuiltinConfig::Instance()->m_Channel),
        Lower(PlatformUtility::GetPlatformName()),
        engine::Application::identifier(),
        SystemIdentifier::deviceUniqueIdentifier(),
        engine::PlayerPrefs::GetString(kPlayerPuidKey, ""),
        FormatTimestamp(LocalTimestamp()),
        DeviceInfo::deviceName(),
        Performance::PerformanceSuggestion::GetGPUName(),
    };
    std::string encoded[std::size(values)];
    std::string_view args[std::size(values) + 1];
    args[0] = endpoint;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        encoded[i] = PercentEncode(values[i]);
        args[i + 1] = encoded[i];
    }
    return engine::FormatArgsSpan(kRequestUrlFormat, args, std::size(args));
}

}  // namespace CV
