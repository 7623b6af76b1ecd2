// Version texts as scripts and server replies hand them over: checked, split and compared.
// The input is two texts separated by the first newline.
#include <string>
#include <string_view>

#include "framework/utility/VersionUtility.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string_view text = fuzz::Text(data, size);
    std::size_t newline = text.find('\n');
    std::string first(text.substr(0, newline));
    std::string second(newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1));
    using CV::VersionUtility;
    VersionUtility::IsValid(first);
    VersionUtility::GetAppVersion(first);
    VersionUtility::GenerateVersion(first);
    VersionUtility::TryParse(first);
    int forward = VersionUtility::CompareVersion(first, second);
    int backward = VersionUtility::CompareVersion(second, first);
    if ((forward > 0) != (backward < 0) || (forward == 0) != (backward == 0)) fuzz::Broken("version order is not antisymmetric");
    return 0;
}
