#pragma once
// PNG and JPEG pictures to and from 8-bit RGBA pixels. Rows are kept bottom row first, the
// order textures store them in. Sizes come from the header and are checked against a cap
// before any pixel memory is taken.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math/Color32.h"

namespace engine::render {

class Texture2D;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // width x height, bottom row first
};

class ImageConversion {
public:
    static constexpr int kDefaultMaxSize = 4096;

    // Decodes PNG or JPEG bytes. False with a reason for anything else, a broken stream or a
    // side above maxSize.
    static bool Decode(std::span<const std::byte> bytes, DecodedImage& out, std::string* error = nullptr,
                       int maxSize = kDefaultMaxSize);
    // Only reads the header: the picture's size, or false.
    static bool ReadSize(std::span<const std::byte> bytes, int& width, int& height);
    // An RGBA PNG of the pixels (bottom row first); empty on failure.
    static std::vector<std::uint8_t> EncodePNG(int width, int height, std::span<const Color32> pixels);

    // The texture takes the picture's size and pixels; false (logged) leaves it as it was.
    static bool LoadImage(Texture2D& texture, std::span<const std::byte> bytes, bool markNonReadable = false);
    // The texture's pixels as PNG; empty (logged) when it holds none.
    static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
};

}  // namespace engine::render
