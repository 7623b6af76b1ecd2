/*
 * Makes small test pictures in memory, so the tests need no image files. Png feeds Gradient
 * through the engine's own encoder, while Jpeg uses libjpeg directly and so does not depend on
 * engine code.
 */
#pragma once
// Pictures made at test time: PNG through the codec, JPEG straight from libjpeg.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "engine/core/math/Color32.h"
#include "engine/render/ImageConversion.h"

namespace imagefixtures {

// width x height, bottom row first; the colour of each pixel follows its position.
inline std::vector<engine::Color32> Gradient(int width, int height) {
    // For a width of 5, red runs 0, 63, 127, 191, 255. A width or height of 1 divides by 1 instead
    // of 0. Alpha varies between 249 and 255, so a codec that drops it is noticed.
    std::vector<engine::Color32> px;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px.emplace_back(static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1)),
                            static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1)), 40,
                            static_cast<std::uint8_t>(255 - (x + y) % 7));
    return px;
}

inline std::vector<std::byte> Bytes(const std::vector<std::uint8_t>& v) {
    return {reinterpret_cast<const std::byte*>(v.data()), reinterpret_cast<const std::byte*>(v.data()) + v.size()};
}

inline std::vector<std::byte> Png(int width, int height) {
    return Bytes(engine::render::ImageConversion::EncodePNG(width, height, Gradient(width, height)));
}

// The top half red, the bottom half blue (rows given to libjpeg top first).
inline std::vector<std::byte> Jpeg(int width, int height) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // Set before jpeg_create_compress, which may already report errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer itself and replaces it when it grows.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const bool top = cinfo.next_scanline < cinfo.image_height / 2;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = top ? 255 : 0;
            row[x * 3 + 1] = 0;
            row[x * 3 + 2] = top ? 0 : 255;
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Pointer and size are final only after jpeg_finish_compress, and the bytes must be copied
    // before the buffer is freed.
    std::vector<std::byte> bytes(reinterpret_cast<std::byte*>(out), reinterpret_cast<std::byte*>(out) + size);
    jpeg_destroy_compress(&cinfo);
    // The caller owns the buffer; jpeg_destroy_compress does not release it.
    std::free(out);
    return bytes;
}

}  // namespace imagefixtures
