#pragma once
// Random GUIDs (version 4) from the system's CSPRNG, in the text form
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with lowercase hexadecimal digits.
#include <optional>
#include <string>
#include <string_view>

namespace CV::Guid {

// Empty when the random source fails.
std::string NewGuid();

// The canonical text of a GUID written as 32 hexadecimal digits, with or without the four
// hyphens of the usual grouping and optionally in braces; none when `text` is no GUID.
std::optional<std::string> Parse(std::string_view text);

}  // namespace CV::Guid
