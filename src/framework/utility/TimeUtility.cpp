#include "framework/utility/TimeUtility.h"

#include <chrono>
#include <cmath>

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
std::string Seconds(double value) { return std::to_string(static_cast<long long>(std::ceil(value))) + "秒"; }
}  // namespace

std::string TimeUtility::Format(float seconds) {
    double value = seconds;
    if (value < 60) return Seconds(value);
    long long minutes = static_cast<long long>(std::floor(value / 60));
    if (minutes < 60) return std::to_string(minutes) + "分钟 " + Seconds(std::fmod(value, 60.0));
    long long hours = minutes / 60;
    if (hours < 24) return std::to_string(hours) + "小时 " + std::to_string(minutes % 60) + "分钟";
    return std::to_string(hours / 24) + "天 " + std::to_string(hours % 24) + "小时";
}

}  // namespace Corvala
