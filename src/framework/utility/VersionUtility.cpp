#include "framework/utility/VersionUtility.h"

namespace CV {

const std::regex VersionUtility::s_ValidRegex(R"((\d+)\.(\d+)\.(\d+)\.(\d+))");

bool VersionUtility::IsValid(const std::string& version) { return std::regex_search(version, s_ValidRegex); }

std::string VersionUtility::GetAppVersion(const std::string& version) {
    if (!IsValid(version)) return "";
    return version.substr(0, version.rfind('.'));
}

}  // namespace CV
