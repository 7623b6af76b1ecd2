/*
 * Pins AES-CBC encryption and decryption to fixed bytes, then to the errors that bad input must
 * raise. Keys and vectors enter as text through the constructor or as raw bytes through the update
 * calls, and two small converters turn text and hex into byte vectors. The mode given at
 * construction decides which directions a cryptor offers. The two directions hold separate state,
 * so updating one leaves the other on its former key and vector.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utility/AESCBCCryptor.h"

namespace CV {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Mode = AESCBCCryptor::Mode;

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Takes two digits per byte, so "9df7" gives 0x9d and 0xf7. The test i + 1 < size drops an odd
// last digit without an error, and std::stoi throws if a pair does not start with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Key and vector differ, so a cryptor that swaps them gives other bytes.
constexpr std::string_view kIV = "iv-sixteen-bytes";
constexpr std::string_view kKey128 = "sixteen-byte-key";
constexpr std::string_view kKey256 = "K3y-0f-thirty-two-bytes-for-AES!";

// The views and the name point at string literals, so a row owns nothing and stays valid for the
// whole run.
struct KnownAnswer {
    const char* name;
    std::string_view key;
    std::string_view plain;
    std::string_view cipherHex;
};

// Padding always adds 1 to 16 bytes: 16 plain bytes become 32 (64 hex digits), and 43 become 48
// (96 hex digits).
const KnownAnswer kKnownAnswers[] = {
    {"AES-128, one whole block grows by a padding block", kKey128, "0123456789abcdef",
     "9df7c4383e2cf084704968fbfa8aba46b2c139941aaad7dbdb8719dcb3513cce"},
    {"AES-256, partial last block", kKey256, "The quick brown fox jumps over the lazy dog",
     "22f6e729d801de8302850e7e953c7dd54b115c32cb811bd38bdd14c8b0e62ad28d8af1ce14e018fc323dd241df261449"},
};

TEST(AESCBCCryptorTest, KnownAnswers) {
    for (const auto& c : kKnownAnswers) {
        SCOPED_TRACE(c.name);
        AESCBCCryptor encryptor(Mode::Encrypt, kIV, c.key);
        Bytes cipher = encryptor.Encrypt(FromText(c.plain));
        EXPECT_EQ(cipher, FromHex(c.cipherHex));
        EXPECT_EQ(encryptor.Encrypt(FromText(c.plain)), cipher);  // every call starts from the vector

        AESCBCCryptor decryptor(Mode::Decrypt, kIV, c.key);
        EXPECT_EQ(decryptor.Decrypt(cipher), FromText(c.plain));
    }
}

TEST(AESCBCCryptorTest, OffsetAndLengthSelectTheMessage) {
    AESCBCCryptor cryptor(Mode::Both, kIV, kKey256);
    Bytes framed = FromText("HEAD");
    Bytes cipher = cryptor.Encrypt(FromText("payload"));
    framed.insert(framed.end(), cipher.begin(), cipher.end());
    // Offset 4 skips "HEAD", and a length of -1 means everything from there to the end.
    EXPECT_EQ(cryptor.Decrypt(framed, 4, -1), FromText("payload"));
    EXPECT_EQ(cryptor.Decrypt(framed, 4, static_cast<int>(cipher.size())), FromText("payload"));
    EXPECT_EQ(cryptor.Encrypt(FromText("xxpayloadyy"), 2, 7), cipher);
    // An empty message still gets a full block of padding, hence 16 bytes and not 0.
    EXPECT_EQ(cryptor.Encrypt(Bytes{}).size(), 16u);

    // The framed buffer holds 4 + 16 = 20 bytes. The three refused ranges start before it, start
    // at 21, or run from 4 for 17 bytes and so end at 21.
    EXPECT_THROW(cryptor.Decrypt(framed, -1, 4), std::out_of_range);
    EXPECT_THROW(cryptor.Decrypt(framed, static_cast<int>(framed.size()) + 1, -1), std::out_of_range);
    EXPECT_THROW(cryptor.Decrypt(framed, 4, static_cast<int>(cipher.size()) + 1), std::out_of_range);
}

TEST(AESCBCCryptorTest, RefusesBrokenCipherText) {
    AESCBCCryptor encryptor(Mode::Encrypt, kIV, kKey128);
    Bytes cipher = encryptor.Encrypt(FromText("some text that spans 2 blocks"));
    AESCBCCryptor decryptor(Mode::Decrypt, kIV, kKey128);

    // 31 bytes are not a whole number of blocks. No bytes at all are refused too, since even an
    // empty message encrypts to one block.
    Bytes partial(cipher.begin(), cipher.end() - 1);
    EXPECT_THROW(decryptor.Decrypt(partial), CryptographicException);
    EXPECT_THROW(decryptor.Decrypt(Bytes{}), CryptographicException);

    // With the wrong key the padding check catches the garbage in almost every case;
    // this key and text are one such case.
    AESCBCCryptor wrongKey(Mode::Decrypt, kIV, "another-16b-key!");
    EXPECT_THROW(wrongKey.Decrypt(cipher), CryptographicException);
    Bytes tampered = cipher;
    // The text has 29 bytes, so the cipher has 32 and the index is 15, the last byte of the first
    // block. CBC xors that block into the second one after decryption, so the change lands on the
    // last of the three pad bytes.
    tampered[tampered.size() - 17] ^= 0x5A;  // flips the last plain byte, a pad byte
    EXPECT_THROW(decryptor.Decrypt(tampered), CryptographicException);
}

TEST(AESCBCCryptorTest, RefusesWrongSizesAndMissingTransforms) {
    // The lengths include near misses such as 15, 17 and 31 bytes, so a key is neither cut nor
    // filled up to fit.
    for (std::string_view key : {"", "short", "fifteen-bytes!!", "seventeen-bytes!!", "0123456789abcdef012345678901234"}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_THROW(AESCBCCryptor(Mode::Both, kIV, key), CryptographicException);
    }
    EXPECT_THROW(AESCBCCryptor(Mode::Both, "fifteen-bytes!!", kKey128), CryptographicException);
    EXPECT_THROW(AESCBCCryptor(Mode::Both, kKey256, kKey128), CryptographicException);  // swapped
    EXPECT_NO_THROW(AESCBCCryptor(Mode::Both, kIV, "twenty-four-bytes-key!!!"));
    // The texts count in UTF-8 bytes: eight two-byte letters make a 16-byte key.
    EXPECT_NO_THROW(AESCBCCryptor(Mode::Both, kIV, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));

    AESCBCCryptor encryptOnly(Mode::Encrypt, kIV, kKey128);
    AESCBCCryptor decryptOnly(Mode::Decrypt, kIV, kKey128);
    // Sixteen bytes make a whole block, so the error comes from the direction the mode left out
    // and not from the length.
    EXPECT_THROW(encryptOnly.Decrypt(Bytes(16)), std::logic_error);
    EXPECT_THROW(decryptOnly.Encrypt(Bytes(16)), std::logic_error);

    // Disposing twice must do no harm, and afterwards even the direction the cryptor was built for
    // is refused.
    encryptOnly.Dispose();
    encryptOnly.Dispose();
    EXPECT_THROW(encryptOnly.Encrypt(Bytes(16)), std::logic_error);
}

// NIST SP 800-38A F.2.1: with padding, the first two cipher blocks are the published ones.
TEST(AESCBCCryptorTest, UpdatedTransformUsesRawKeyAndVector) {
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const Bytes published = FromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");

    AESCBCCryptor cryptor(Mode::Both, kIV, kKey128);
    Bytes before = cryptor.Encrypt(plain);
    // The vector comes first and the key second. Both have 16 bytes here, so a size check could
    // not notice a swap; the published blocks do.
    cryptor.UpdateEncryptIVnKey(iv, key);
    Bytes cipher = cryptor.Encrypt(plain);
    // 32 plain bytes grow to 48. This must be an ASSERT, because the next line forms an iterator
    // 32 bytes in.
    ASSERT_EQ(cipher.size(), 48u);
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 32), published);

    // The decryptor still has the constructor's key and vector until it is updated too.
    EXPECT_EQ(cryptor.Decrypt(before), plain);
    cryptor.UpdateDecryptIVnKey(iv, key);
    EXPECT_EQ(cryptor.Decrypt(cipher), plain);
    EXPECT_THROW(cryptor.UpdateDecryptIVnKey(iv, Bytes(15)), CryptographicException);
    EXPECT_EQ(cryptor.Decrypt(cipher), plain);  // a failed update keeps the transform
}

}  // namespace
}  // namespace CV
