/*
 * Converts text between UTF-8 bytes and 32-bit code points. DecodeUtf8At does the decoding for one
 * sequence and the whole-string forms loop over it; the single-character AppendEncodedUtf8 plays
 * the same part for encoding. Neither direction reports an error: bad input turns into U+FFFD in
 * the output.
 */
#include "engine/core/Utf8.h"

namespace engine {

char32_t DecodeUtf8At(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that can't start a sequence, such
    // as a stray continuation byte.
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    // Each decode consumes at least one byte, so the byte count bounds the number of code points.
    out.reserve(s.size());
    AppendDecodedUtf8(s, out);
    return out;
}

void AppendDecodedUtf8(std::string_view s, std::u32string& out) {
    std::size_t i = 0;
    while (i < s.size()) out.push_back(DecodeUtf8At(s, i));
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    AppendEncodedUtf8(s, out);
    return out;
}

void AppendEncodedUtf8(char32_t c, std::string& out) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendEncodedUtf8(std::u32string_view s, std::string& out) {
    for (char32_t c : s) AppendEncodedUtf8(c, out);
}

}  // namespace engine
