#pragma once
// The one UTF-8 decoder and encoder of the engine. Decoding never reads past the end: a
// malformed or cut sequence becomes U+FFFD and decoding goes on at the next byte. Encoding
// writes U+FFFD for surrogates and values above U+10FFFF.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Decodes the sequence at s[i] and moves i past it (one byte for a malformed one); i < s.size().
char32_t DecodeUtf8At(std::string_view s, std::size_t& i);

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
// The same, appending to storage the caller reuses.
void AppendDecodedUtf8(std::string_view s, std::u32string& out);
void AppendEncodedUtf8(std::u32string_view s, std::string& out);
void AppendEncodedUtf8(char32_t c, std::string& out);

}  // namespace engine
