/*
 * Converts between bytes and Base64 text in groups of three bytes and four digits, each group
 * packed into one 24-bit word. Decoding looks characters up in a reverse table built at compile
 * time from the alphabet used for encoding, so the two directions cannot disagree.
 */
#include "lua/loader/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace CV::Lua {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> table{};
    // -1 marks bytes outside the alphabet. '=' is among them, so padding anywhere but at the end
    // is refused.
    for (auto& v : table) v = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t word = 0;
        // Missing bytes count as zero, and n bytes give n + 1 digits: "M" (0x4D) becomes the word
        // 0x4D0000, digits 19 and 16, and so "TQ==".
        for (std::size_t k = 0; k < 3; ++k)
            word = (word << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= n ? kAlphabet[(word >> (18 - 6 * k)) & 0x3F] : '=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so the index size - 2 is valid.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int value = 0;
            if (k < digits) {
                value = kReverse[static_cast<unsigned char>(text[i + k])];
                if (value < 0) return std::nullopt;
            }
            word = (word << 6) | static_cast<std::uint32_t>(value);
        }
        // Two digits give one byte, three give two, four give three. "TQ==" leaves 16 zero bits
        // below its byte and passes; "TR==" leaves 0x1000 there and is refused.
        std::size_t produced = digits - 1;
        // The bits below the last whole byte must be zero, or two texts would mean one value.
        if (produced < 3 && (word & ((1u << (8 * (3 - produced))) - 1)) != 0) return std::nullopt;
        for (std::size_t k = 0; k < produced; ++k) out.push_back(static_cast<char>((word >> (16 - 8 * k)) & 0xFF));
    }
    return out;
}

}  // namespace CV::Lua
