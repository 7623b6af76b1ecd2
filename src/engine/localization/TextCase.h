#pragma once
// Upper-casing of UTF-8 text by the invariant rules of the Latin, Greek and Cyrillic letters;
// other characters, and bytes that are not UTF-8, pass unchanged.
#include <string>
#include <string_view>

namespace engine::localization {

std::string ToUpper(std::string_view text);

}  // namespace engine::localization
