#pragma once
#include <cstdint>
#include <string>

namespace Corvala {

class TimeUtility {
public:
    // Seconds with fraction since 1970-01-01 00:00:00 UTC.
    static double Current();
    static std::int64_t UnixTimeStamp();
    static std::int64_t CurrentMilliseconds();
    // A duration in its two largest units: "59秒", "2分钟 5秒", "1小时 5分钟", "2天 3小时".
    static std::string Format(float seconds);
};

}  // namespace Corvala
