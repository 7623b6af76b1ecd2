#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding). Decoding is strict: any character
// outside the alphabet, misplaced padding or stray bits refuse the text.
#include <optional>
#include <string>
#include <string_view>

namespace CV::Lua {

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace CV::Lua
