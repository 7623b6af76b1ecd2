#pragma once
#include <regex>
#include <string>

namespace CV {

class VersionUtility {
public:
    // Four dot-separated numbers anywhere in the text.
    static const std::regex s_ValidRegex;
    static bool IsValid(const std::string& version);
    // a.b.c of a.b.c.d: the text before the last dot; empty when the text is not valid.
    static std::string GetAppVersion(const std::string& version);
};

}  // namespace CV
