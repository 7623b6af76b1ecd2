#pragma once
// The version request's address: the endpoint followed by the query of the running client's
// versions and device, every value percent-encoded.
#include <string>
#include <string_view>

namespace CV {

class VersionRequestText {
public:
    static constexpr const char* kRequestUrlFormat =
        "{0}?app_ver={1}&res_ver={2}&channel={3}&platform={4}&package={5}&device={6}&puid={7}&timestamp={8}"
        "&device_name={9}&device_gpu={10}";
    static constexpr const char* kPlayerPuidKey = "PLAYER_PUID_KEY";

    // Letters, digits and "-_.~" stay; every other byte of the UTF-8 text becomes "%XX".
    static std::string PercentEncode(std::string_view value);
    // Seconds since 0001-01-01 00:00 local time, with fraction.
    static double LocalTimestamp();
    // At most 15 significant digits, "." as the decimal point whatever the locale.
    static std::string FormatTimestamp(double seconds);
    // The request address for `endpoint` (inserted as it stands) from the client's current state.
    static std::string Build(std::string_view endpoint);
};

}  // namespace CV
