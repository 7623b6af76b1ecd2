/*
 * Turns PNG and JPEG bytes into 8-bit RGBA pixels, and pixels back into PNG, through libpng's
 * simplified API and libjpeg. Decode picks the decoder from the leading bytes; the decoder reads
 * the header, checks the size against the cap, allocates the pixels and only then reads them. The
 * caller's DecodedImage is written as the last step, so a failed decode leaves it untouched.
 * libjpeg reports fatal errors through a longjmp back into whichever helper is running, and the
 * decoder then releases the library state itself. Loading into and saving from a texture are thin
 * layers over Decode and EncodePNG.
 */
#include "engine/render/ImageConversion.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

bool IsPng(std::span<const std::byte> b) {
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test runs first, so empty or short input is rejected before eight bytes are
    // compared.
    return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

bool IsJpeg(std::span<const std::byte> b) {
    return b.size() >= 3 && b[0] == std::byte{0xff} && b[1] == std::byte{0xd8} && b[2] == std::byte{0xff};
}

// Checked on the header's unsigned sizes, before they become ints or take memory.
template <typename U>
bool SizeAllowed(U w, U h, int maxSize, std::string* error) {
    // A negative maxSize counts as 0; cast directly to the unsigned type it would become a huge
    // cap. The cap is inclusive: with 4096, a 4096x4096 picture passes and 4097x1 does not.
    const U cap = static_cast<U>(maxSize > 0 ? maxSize : 0);
    if (w == 0 || h == 0 || w > cap || h > cap) {
        if (error) *error = Format("picture of {0}x{1} is outside the allowed size of {2}x{2}", w, h, maxSize);
        return false;
    }
    return true;
}

bool DecodePng(std::span<const std::byte> bytes, DecodedImage& out, std::string* error, int maxSize) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng requires the struct zeroed and its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("not a readable PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (!SizeAllowed(image.width, image.height, maxSize, error)) {
        png_image_free(&image);
        return false;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    // Replaces the file's own format, which the header read filled in, so libpng converts grey,
    // palette and RGB pictures to four bytes a pixel. It must be set before the stride below,
    // which is computed from it: a 3-pixel row gives 12, passed as -12.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // A negative stride writes the last row first: bottom-up, as textures keep them.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        if (error) *error = std::string("broken PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    // Reached only when all rows were read; an earlier return leaves out as the caller passed it.
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    return true;
}

// base has to stay the first member: libjpeg only knows the jpeg_error_mgr pointer, and
// JpegErrorExit casts it back to the whole struct to reach the jump target and the message.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not allow error_exit to return, so this saves the text and jumps to the latest
// setjmp. The helper that set it must still be running, which is why each helper sets its own.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void JpegSilent(j_common_ptr, int) {}

// The two steps below hold only plain locals, so a jump out of libjpeg skips no destructor.
bool JpegReadHeader(jpeg_decompress_struct* cinfo, JpegError* err, const std::byte* data, std::size_t size) {
    // Zero on the direct call; a libjpeg error comes back here with 1, and the message is already
    // filled in.
    if (setjmp(err->jump)) return false;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    return true;
}

bool JpegReadPixels(jpeg_decompress_struct* cinfo, JpegError* err, Color32* pixels, int w, int h) {
    // A fresh landing point is needed, because the one set by JpegReadHeader ended when that
    // function returned.
    if (setjmp(err->jump)) return false;
    // Must be chosen after the header is read, which sets a default, and before decompression
    // starts. This libjpeg-turbo format writes four bytes a pixel with opaque alpha, matching the
    // Color32 buffer.
    cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    // The buffer was sized from the header, so a different output size or pixel width would write
    // outside it.
    if (static_cast<int>(cinfo->output_width) != w || static_cast<int>(cinfo->output_height) != h ||
        cinfo->output_components != 4)
        return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        // JPEG rows arrive top first and are stored from the end: with h = 3, scanlines 0, 1 and 2
        // go to rows 2, 1 and 0.
        const int row = h - 1 - static_cast<int>(cinfo->output_scanline);
        JSAMPROW line = reinterpret_cast<JSAMPROW>(pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(w));
        if (jpeg_read_scanlines(cinfo, &line, 1) != 1) return false;
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool DecodeJpeg(std::span<const std::byte> bytes, DecodedImage& out, std::string* error, int maxSize) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&err, 0, sizeof err);
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // through it.
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = JpegErrorExit;
    err.base.emit_message = JpegSilent;
    jpeg_create_decompress(&cinfo);
    bool ok = JpegReadHeader(&cinfo, &err, bytes.data(), bytes.size());
    if (!ok) {
        if (error) *error = std::string("not a readable JPEG: ") + err.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height, maxSize, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);
    // Allocated here and not in the helper, so that a jump out of libjpeg cannot skip the vector's
    // destructor.
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    ok = JpegReadPixels(&cinfo, &err, pixels.data(), w, h);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        // The message is empty when JpegReadPixels returned false from one of its own checks and
        // not through a jump, hence the fallback text.
        if (error) *error = std::string("broken JPEG: ") + (err.message[0] ? err.message : "stream ended early");
        return false;
    }
    // A truncated stream decodes with a warning and grey fill; such a picture is not kept.
    if (err.base.num_warnings > 0) {
        if (error) *error = "broken JPEG: the stream is damaged or cut short";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace

// The format is judged by content alone. Any earlier text in error is cleared first, so after a
// success it is empty.
bool ImageConversion::Decode(std::span<const std::byte> bytes, DecodedImage& out, std::string* error, int maxSize) {
    if (error) error->clear();
    if (IsPng(bytes)) return DecodePng(bytes, out, error, maxSize);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, out, error, maxSize);
    if (error) *error = Format("{0} bytes are neither PNG nor JPEG", bytes.size());
    return false;
}

// Applies no size cap and allocates no pixels. Both sizes become 0 when a recognised format has an
// unreadable header; for any other format they are left unchanged.
bool ImageConversion::ReadSize(std::span<const std::byte> bytes, int& width, int& height) {
    if (IsPng(bytes)) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        const bool ok = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0;
        width = ok ? static_cast<int>(image.width) : 0;
        height = ok ? static_cast<int>(image.height) : 0;
        png_image_free(&image);
        return ok;
    }
    if (IsJpeg(bytes)) {
        jpeg_decompress_struct cinfo;
        JpegError err;
        std::memset(&err, 0, sizeof err);
        cinfo.err = jpeg_std_error(&err.base);
        err.base.error_exit = JpegErrorExit;
        err.base.emit_message = JpegSilent;
        jpeg_create_decompress(&cinfo);
        const bool ok = JpegReadHeader(&cinfo, &err, bytes.data(), bytes.size());
        width = ok ? static_cast<int>(cinfo.image_width) : 0;
        height = ok ? static_cast<int>(cinfo.image_height) : 0;
        jpeg_destroy_decompress(&cinfo);
        return ok;
    }
    return false;
}

std::vector<std::uint8_t> ImageConversion::EncodePNG(int width, int height, std::span<const Color32> pixels) {
    // libpng is given only a pointer and a stride, so the pixel count must match exactly: a 4x2
    // picture needs 8.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The negative stride makes libpng take the last row in memory as the top of the picture,
    // undoing the bottom-up storage.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // A first pass only measures the encoded size; the second one below writes into a buffer of
    // that size.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    png_image_free(&image);
    out.resize(size);
    return out;
}

// Decodes into a temporary under the default size cap, and hands the pixels over by move only
// after success.
bool ImageConversion::LoadImage(Texture2D& texture, std::span<const std::byte> bytes, bool markNonReadable) {
    DecodedImage image;
    std::string error;
    if (!Decode(bytes, image, &error)) {
        Debug::LogFormat(LogType::Error, "Texture2D.LoadImage: '{0}' keeps its pixels: {1}", texture.name(), error);
        return false;
    }
    texture.TakeDecoded(image.width, image.height, std::move(image.pixels), markNonReadable);
    return true;
}

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    if (!texture.isReadable()) {
        Debug::LogFormat(LogType::Error, "Texture2D.EncodeToPNG: texture '{0}' holds no pixels", texture.name());
        return {};
    }
    // Keeps the returned pixels in a local, since EncodePNG only views them.
    const std::vector<Color32> pixels = texture.GetPixels32();
    return EncodePNG(texture.width(), texture.height(), pixels);
}

}  // namespace engine::render
