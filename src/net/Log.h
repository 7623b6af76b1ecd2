#pragma once
// The transport's log lines; they end in the platform logger, which the log system replaces.
#include <string_view>

namespace Kestrune {

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace Kestrune
