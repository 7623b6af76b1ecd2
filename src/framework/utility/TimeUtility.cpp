#include "framework/utility/TimeUtility.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace Corvala {

double TimeUtility::Current() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::int64_t TimeUtility::UnixTimeStamp() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t TimeUtility::CurrentMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {
// Whole numbers are printed from the double itself: every finite float's quotient fits there,
// where a cast to an integer would not.
std::string Whole(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}
std::string Seconds(double value) { return Whole(std::ceil(value)) + "秒"; }
}  // namespace

std::string TimeUtility::Format(float seconds) {
    // NaN is no time at all; the infinities count as the largest finite values.
    const double value = std::isnan(seconds) ? 0.0
                                             : std::clamp<double>(seconds, -std::numeric_limits<float>::max(),
                                                                  std::numeric_limits<float>::max());
    if (value < 60) return Seconds(value);
    const double minutes = std::floor(value / 60);
    if (minutes < 60) return Whole(minutes) + "分钟 " + Seconds(std::fmod(value, 60.0));
    const double hours = std::floor(minutes / 60);
    if (hours < 24) return Whole(hours) + "小时 " + Whole(std::fmod(minutes, 60.0)) + "分钟";
    return Whole(std::floor(hours / 24)) + "天 " + Whole(std::fmod(hours, 24.0)) + "小时";
}

}  // namespace Corvala
