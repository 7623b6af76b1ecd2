// Catalog parse and locator build for 50,000 assets in 2,000 bundles, against parsing the
// same text with nlohmann-json alone (the floor).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <nlohmann/json.hpp>

#include "engine/content/ContentCatalogData.h"

namespace {

// The text is built once, on the first call, and then kept in a function-local static. Both
// benchmarks therefore parse the same bytes, and because each asks for the text before its loop,
// building it is never timed.
const std::string& CatalogText() {
    static const std::string text = [] {
        nlohmann::ordered_json catalog;
        catalog["m_LocatorId"] = "Main";
        catalog["bundles"] = nlohmann::ordered_json::array();
        catalog["assets"] = nlohmann::ordered_json::array();
        for (int b = 0; b < 2000; ++b) {
            std::string key = "bundle_" + std::to_string(b) + ".bundle";
            catalog["bundles"].push_back({{"key", key},
                                          {"internalId", "https://cdn.example/res_ver_flag/" + key},
                                          {"provider", "Corvane.Addressable.AssetBundlePriorityProvider"},
                                          {"dependencies", b > 0 ? nlohmann::ordered_json::array({"bundle_0.bundle"}) : nlohmann::ordered_json::array()},
                                          {"options", {{"hash", "0123456789abcdef0123456789abcdef"}, {"crc", 12345678}, {"bundleSize", 65536},
                                                       {"bundleName", "bundle_" + std::to_string(b)}, {"retryCount", 2}, {"timeout", 10}, {"priority", 0}}}});
        }
        for (int a = 0; a < 50000; ++a) {
            // Assets are spread by remainder: asset 4321 goes to bundle_321 and carries label_1.
            // Each bundle ends up with 25 assets and each label with 2,500.
            catalog["assets"].push_back({{"keys", {"asset_" + std::to_string(a)}},
                                         {"labels", {"label_" + std::to_string(a % 20)}},
                                         {"type", "template"},
                                         {"bundle", "bundle_" + std::to_string(a % 2000) + ".bundle"},
                                         {"provider", "Corvane.Addressable.BundledAssetPriorityProvider"}});
        }
        return catalog.dump();
    }();
    return text;
}

// The reading covers the process heap, so only the difference between two readings says anything
// about one structure.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_JsonParseOnly(benchmark::State& state) {
    const std::string& text = CatalogText();
    std::size_t held = 0;
    for (auto _ : state) {
        std::size_t before = HeapInUse();
        auto json = nlohmann::json::parse(text);
        // Read while the parsed document is still alive, so the difference is what it keeps rather
        // than the peak during parsing. Each pass overwrites the value and the counter shows the
        // last one. The document is destroyed at the end of the pass, inside the timed region.
        held = HeapInUse() - before;
        benchmark::DoNotOptimize(json);
    }
    state.counters["held_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
    state.counters["text_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

void BM_CatalogParseAndLocator(benchmark::State& state) {
    const std::string& text = CatalogText();
    std::size_t held = 0;
    std::size_t keys = 0;
    for (auto _ : state) {
        std::size_t before = HeapInUse();
        std::string error;
        auto data = engine::content::ContentCatalogData::Parse(text, error);
        auto locator = data->CreateLocator();
        // The parsed data is let go before the heap is read, so the figure covers what remains for
        // the locator. The locator is still used afterwards and must not depend on this handle.
        data.reset();
        held = HeapInUse() - before;
        keys = locator->KeyCount();
        benchmark::DoNotOptimize(locator);
    }
    state.counters["held_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
    // KeyCount goes out as a counter, so a change in what the locator indexes shows up beside its
    // time and size.
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_CatalogParseAndLocator)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
