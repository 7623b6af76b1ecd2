// A disk-cache hit of a 1024 x 1024 PNG through CachedTextureWebRequest (file read, decode,
// texture) against reading and decoding the same file with libpng's simplified API in the
// same run. The cache path should stay within 1.3 x of the bare decode.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/math/Color32.h"
#include "engine/render/ImageConversion.h"
#include "startup/images/CachedTextureWebRequest.h"

namespace {

namespace fs = std::filesystem;
using NativeTexturePicker::CachedTextureWebRequest;

// Width and height. Decoded to four bytes a pixel, the picture takes 4 MiB.
constexpr int kSize = 1024;
// Names the cache entry. The .invalid domain is reserved and never resolves, so a cache miss can't
// quietly turn into a download.
const std::string kUrl = "https://pictures.invalid/bench.png";

// A picture with some structure, so compression and filtering do real work.
std::vector<std::uint8_t> MakePng() {
    // Pixels are stored row by row at y * 1024 + x. The casts keep the low eight bits: at x = 100,
    // x * 3 = 300 is stored as 44.
    std::vector<engine::Color32> px(static_cast<std::size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            px[static_cast<std::size_t>(y) * kSize + x] = engine::Color32(static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(x * 3),
                                                                          static_cast<std::uint8_t>(y * 5), 255);
    return engine::render::ImageConversion::EncodePNG(kSize, kSize, px);
}

// Sets up the cache folder and writes the picture on the first call; later calls return the same
// path. Both benchmarks go through here, so either can run alone. The process id in the folder
// name keeps parallel runs apart.
const fs::path& CacheFile() {
    static const fs::path s_File = [] {
        const fs::path root = fs::temp_directory_path() / ("cv_images_bench_" + std::to_string(::getpid()));
        // The folders are set before the cache path is asked for, so the path is computed with
        // them in place.
        engine::Application::SetFolders(root / "app", root / "data");
        const fs::path file = CachedTextureWebRequest::GetCachePath(kUrl);
        fs::create_directories(file.parent_path());
        const std::vector<std::uint8_t> png = MakePng();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone reads the file.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return file;
    }();
    return s_File;
}

void BM_CachedTextureDiskHit(benchmark::State& state) {
    // Called for its effect: the file must be on disk before the first request.
    CacheFile();
    for (auto _ : state) {
        CachedTextureWebRequest::Reset();  // memory cache cleared: every round reads the disk
        engine::render::Texture2D* got = nullptr;
        // got is checked right after this call, so the callback has to run before GetTexture
        // returns for the round to count as a hit.
        CachedTextureWebRequest::GetTexture(kUrl, [&](engine::render::Texture2D* t) { got = t; });
        if (!got) state.SkipWithError("cache hit gave no texture");
        benchmark::DoNotOptimize(got);
    }
    CachedTextureWebRequest::Reset();
}
BENCHMARK(BM_CachedTextureDiskHit)->Unit(benchmark::kMillisecond);

void BM_LibpngSimplifiedDecode(benchmark::State& state) {
    const fs::path& file = CacheFile();
    for (auto _ : state) {
        // The file is read inside the loop because the cache path pays for its read in every round
        // too.
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        png_image image;
        // The simplified API expects a zeroed struct with its version set before the first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) state.SkipWithError("bad PNG");
        // Set after the header is read and before the size is computed: RGBA at 1024 x 1024 gives
        // 4,194,304 bytes. A row stride of 0 below means tightly packed rows.
        image.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibpngSimplifiedDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
