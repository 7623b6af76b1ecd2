#include "framework/utility/Guid.h"

#include <openssl/rand.h>

#include <cctype>
#include <cstdio>

namespace CV::Guid {

namespace {
std::string Format(const unsigned char* b) {
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string NewGuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) return {};
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    return Format(b);
}

std::optional<std::string> Parse(std::string_view text) {
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    bool grouped = text.size() == 36;
    if (!grouped && text.size() != 32) return std::nullopt;
    unsigned char b[16];
    std::size_t digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (grouped && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int v = HexValue(text[i]);
        if (v < 0) return std::nullopt;
        if (digit % 2 == 0) b[digit / 2] = static_cast<unsigned char>(v << 4);
        else b[digit / 2] = static_cast<unsigned char>(b[digit / 2] | v);
        ++digit;
    }
    return Format(b);
}

}  // namespace CV::Guid
