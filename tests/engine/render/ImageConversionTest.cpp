/*
 * Checks the PNG and JPEG codec and Texture2D's loading on top of it: a lossless round trip, row
 * order, damaged input, the size cap and the effect of texture flags. Input pictures come from the
 * fixtures, and PngClaiming forges headers so that the size rules can be tested without large
 * files. Textures are held by NewTexture's smart pointer and destroyed at the end of their scope.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>

#include "ImageFixtures.h"
#include "engine/core/Object.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color32;
using engine::render::DecodedImage;
using engine::render::ImageConversion;
using engine::render::Texture2D;
using engine::render::TextureFormat;

// Engine objects are ended through DestroyImmediate and not by delete, so the smart pointer needs
// this deleter.
struct DestroyObject {
    void operator()(engine::Object* o) const { engine::Object::DestroyImmediate(o); }
};
template <typename... A>
std::unique_ptr<Texture2D, DestroyObject> NewTexture(A... args) {
    return std::unique_ptr<Texture2D, DestroyObject>(engine::Object::Create<Texture2D>(args...));
}

static_assert(sizeof(Color32) == 4, "8-bit pixels take four bytes, so 2048 x 2048 takes 16 MiB");

// A valid PNG whose header claims another size (the header's CRC made to match).
std::vector<std::byte> PngClaiming(std::uint32_t width, std::uint32_t height) {
    // A PNG begins with 8 signature bytes, then the header chunk: length at 8, type at 12, width
    // at 16, height at 20, five more bytes and the checksum at 29. Only the size and checksum are
    // replaced; the pixel data is still that of a 2 x 2 picture.
    std::vector<std::byte> png = imagefixtures::Png(2, 2);
    auto put = [&](std::size_t at, std::uint32_t v) {
        // PNG numbers are stored highest byte first: 5000 is 0x1388 and becomes 00 00 13 88.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::byte>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // The checksum covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12, but not
    // the length. If it did not match, a decoder could refuse the file for that and the size
    // checks would go untested.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data()) + 12, 17);
    put(29, static_cast<std::uint32_t>(crc));
    return png;
}

TEST(ImageConversion, PngRoundTripKeepsEveryPixelBottomRowFirst) {
    const std::vector<Color32> px = imagefixtures::Gradient(5, 3);
    auto source = NewTexture(5, 3);
    ASSERT_TRUE(source->SetPixels32(px));
    const std::vector<std::uint8_t> png = source->EncodeToPNG();
    ASSERT_FALSE(png.empty());

    // Starts with another size, so loading has to resize the texture and not just fill it.
    auto texture = NewTexture(2, 2);
    ASSERT_TRUE(texture->LoadImage(imagefixtures::Bytes(png)));
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture->GetPixels32(), px);
    // Pixel (4, 0) is the right end of the bottom row: index 0 * 5 + 4.
    EXPECT_EQ(Color32(texture->GetPixel(4, 0)), px[4]);
}

TEST(ImageConversion, JpegDecodesWithRowsBottomFirst) {
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(ImageConversion::Decode(imagefixtures::Jpeg(16, 16), image, &error)) << error;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    // With the bottom row first, the top row of a 16 x 16 picture starts at index 15 * 16 = 240.
    // JPEG is lossy, so the colours are checked against bounds and not exact values.
    const Color32 bottom = image.pixels[0], top = image.pixels[15 * 16];
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    // JPEG carries no alpha, so the decoder has to fill in full opacity.
    EXPECT_EQ(top.a, 255);
}

TEST(ImageConversion, BadBytesLeaveTheTextureAsItWas) {
    const std::vector<std::byte> png = imagefixtures::Png(8, 8);
    const std::vector<std::byte> jpeg = imagefixtures::Jpeg(32, 32);
    // Broken input together with a part of the message it must produce.
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "neither PNG nor JPEG"},
        {"text", imagefixtures::Bytes({'<', 'h', 't', 'm', 'l', '>'}), "neither PNG nor JPEG"},
        {"truncated png", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, "PNG"},
        {"truncated jpeg", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)}, "JPEG"},
        {"png header only", {png.begin(), png.begin() + 8}, "PNG"},
        {"wider than the cap", PngClaiming(5000, 2), "outside the allowed size"},
        {"huge claim", PngClaiming(100000, 100000), "outside the allowed size"},
        {"beyond any PNG", PngClaiming(0x7fffffff, 0x7fffffff), "PNG"},
        {"zero size", PngClaiming(0, 2), "PNG"},
    };
    // Every input goes through the decoder and through a texture: the decoder must explain itself
    // and deliver no pixels, and the texture must keep its size and content.
    for (const Case& c : cases) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(ImageConversion::Decode(c.bytes, image, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(image.pixels.empty()) << c.name;

        auto texture = NewTexture(3, 1);
        // Three different pixels in a 3 x 1 texture; the last one is compared after the failed
        // load.
        ASSERT_TRUE(texture->SetPixels32({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
        EXPECT_FALSE(texture->LoadImage(c.bytes)) << c.name;
        EXPECT_EQ(texture->width(), 3) << c.name;
        EXPECT_EQ(texture->height(), 1) << c.name;
        EXPECT_EQ(texture->GetPixels32()[2], Color32(9, 10, 11, 12)) << c.name;
    }
}

TEST(ImageConversion, CapIsCheckedAgainstTheHeaderAndCanBeLowered) {
    int w = 0, h = 0;
    // The size is read from the header alone, so this works although the data behind it holds only
    // 2 x 2 pixels.
    ASSERT_TRUE(ImageConversion::ReadSize(PngClaiming(5000, 2), w, h));
    EXPECT_EQ(w, 5000);
    DecodedImage image;
    EXPECT_TRUE(ImageConversion::Decode(imagefixtures::Png(64, 64), image));
    // The last argument is the largest side allowed, and it is inclusive: a side of 64 fails at 63
    // and passes at 64, for both formats.
    EXPECT_FALSE(ImageConversion::Decode(imagefixtures::Png(64, 64), image, nullptr, 63));
    EXPECT_FALSE(ImageConversion::Decode(imagefixtures::Jpeg(64, 64), image, nullptr, 63));
    EXPECT_TRUE(ImageConversion::Decode(imagefixtures::Jpeg(64, 64), image, nullptr, 64));
}

TEST(ImageConversion, FlagsAndNonReadableLoads) {
    auto texture = NewTexture(4, 4, TextureFormat::ARGB32, true, true);
    EXPECT_TRUE(texture->isLinear());
    // 4, 2, 1: three levels. After loading 16 x 8 the longer side counts: 16, 8, 4, 2, 1 gives
    // five.
    EXPECT_EQ(texture->mipmapCount(), 3);
    ASSERT_TRUE(texture->LoadImage(imagefixtures::Png(16, 8), true));
    // The ARGB32 format chosen at creation survives the load; only size and mip count follow the
    // picture.
    EXPECT_EQ(texture->format(), TextureFormat::ARGB32);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->mipmapCount(), 5);
    EXPECT_FALSE(texture->isReadable());
    // The load was told to give up readability, so there are no pixels to encode and the result is
    // empty.
    EXPECT_TRUE(texture->EncodeToPNG().empty());
}

}  // namespace
