/*
 * Upper-cases UTF-8 in one pass over the bytes. ASCII is mapped directly; a valid two-byte
 * sequence is decoded by TwoByte, mapped by UpperOf and written back by Append. Other bytes are
 * copied one at a time, so longer sequences come out as they went in.
 */
#include "engine/localization/TextCase.h"

namespace engine::localization {

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, which sits among the letters but has no case; 0xE9 gives 0xC9.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xB5) return 0x39C;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: pairs of upper then lower case, in two runs each way.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c % 2 == 1) ? c - 1 : c;
    // In these runs the capitals are the odd codes, so 0x13A gives 0x139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    // Final sigma must be caught before the general Greek range, where subtracting 0x20 would give
    // 0x3A2, which is no letter.
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one two-byte sequence (every letter mapped here fits in two bytes); 0 otherwise.
char32_t TwoByte(std::string_view text, std::size_t i) {
    auto b0 = static_cast<unsigned char>(text[i]);
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte sequences
    // begin at 0xC2.
    if (i + 1 >= text.size() || b0 < 0xC2 || b0 > 0xDF) return 0;
    auto b1 = static_cast<unsigned char>(text[i + 1]);
    if ((b1 & 0xC0) != 0x80) return 0;
    // For C3 A9 this is (0x03 << 6) | 0x29 = 0xE9.
    return (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
}

}  // namespace

std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(UpperOf(b));
            ++i;
        } else if (char32_t c = TwoByte(text, i)) {
            Append(out, UpperOf(c));
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace engine::localization
