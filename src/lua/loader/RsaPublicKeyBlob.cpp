#include "lua/loader/RsaPublicKeyBlob.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "lua/loader/Base64.h"

namespace CV::Lua {

namespace {

constexpr std::uint8_t kPublicKeyBlob = 6;
constexpr std::uint8_t kBlobVersion = 2;
constexpr std::uint32_t kAlgorithmRsaKeyExchange = 0x0000A400;
constexpr std::string_view kMagic = "RSA1";
constexpr std::uint32_t kBitLength = 1024;
constexpr std::uint32_t kExponent = 65537;
constexpr std::size_t kHeaderLength = 20;
static_assert(kHeaderLength + kRsaModulusLength == kRsaPublicKeyBlobLength);

[[noreturn]] void Refuse(const std::string& why) {
    throw std::invalid_argument("RSA public-key blob refused: " + why + ".");
}

std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void WriteU32(std::string& out, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// The modulus must really be 1024 bits long and odd.
void CheckModulus(std::string_view bigEndian) {
    if (bigEndian.size() != kRsaModulusLength) Refuse("the modulus is not 128 bytes");
    if ((static_cast<unsigned char>(bigEndian.front()) & 0x80) == 0) Refuse("the modulus is shorter than 1024 bits");
    if ((static_cast<unsigned char>(bigEndian.back()) & 1) == 0) Refuse("the modulus is even");
}

}  // namespace

RsaPublicKey ParseRsaPublicKeyBlob(std::string_view base64) {
    std::string_view text = Trim(base64);
    if (text.size() != kRsaPublicKeyBlobTextLength)
        Refuse("expected " + std::to_string(kRsaPublicKeyBlobTextLength) + " Base64 characters, got " +
               std::to_string(text.size()));
    std::optional<std::string> decoded = Base64Decode(text);
    if (!decoded) Refuse("the text is not valid Base64");
    const std::string& blob = *decoded;
    if (blob.size() != kRsaPublicKeyBlobLength) Refuse("expected 148 bytes, got " + std::to_string(blob.size()));
    if (static_cast<std::uint8_t>(blob[0]) != kPublicKeyBlob) Refuse("blob type is not 6 (public key)");
    if (static_cast<std::uint8_t>(blob[1]) != kBlobVersion) Refuse("blob version is not 2");
    if (blob[2] != 0 || blob[3] != 0) Refuse("reserved bytes are not zero");
    if (std::uint32_t alg = ReadU32(blob, 4); alg != kAlgorithmRsaKeyExchange)
        Refuse("key algorithm is " + Hex(alg) + ", not 0x0000A400");
    if (std::string_view(blob).substr(8, 4) != kMagic) Refuse("magic is not \"RSA1\"");
    if (std::uint32_t bits = ReadU32(blob, 12); bits != kBitLength)
        Refuse("bit length is " + std::to_string(bits) + ", not 1024");
    RsaPublicKey key;
    key.exponent = ReadU32(blob, 16);
    if (key.exponent != kExponent) Refuse("public exponent is " + std::to_string(key.exponent) + ", not 65537");
    key.modulus.assign(blob.rbegin(), blob.rbegin() + static_cast<std::ptrdiff_t>(kRsaModulusLength));
    CheckModulus(key.modulus);
    return key;
}

std::string EncodeRsaPublicKeyBlob(const RsaPublicKey& key) {
    CheckModulus(key.modulus);
    if (key.exponent != kExponent) Refuse("public exponent is " + std::to_string(key.exponent) + ", not 65537");
    std::string blob;
    blob.push_back(static_cast<char>(kPublicKeyBlob));
    blob.push_back(static_cast<char>(kBlobVersion));
    blob.append(2, '\0');
    WriteU32(blob, kAlgorithmRsaKeyExchange);
    blob.append(kMagic);
    WriteU32(blob, kBitLength);
    WriteU32(blob, key.exponent);
    blob.append(key.modulus.rbegin(), key.modulus.rend());
    return Base64Encode(blob);
}

}  // namespace CV::Lua
