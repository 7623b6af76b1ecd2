// Shaping against the least a right-to-left pass must do: decode, reverse, encode (Arabic),
// and decode with a range check (Latin, which Fix returns untouched).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/text/RichText.h"
#include "support/AllocationCounter.h"
#include "widgets/rtl/RTLSupport.h"

namespace {

std::string ArabicParagraph() {
    // Words of joining letters, marks, two numbers and two tags; about 300 code points.
    const std::string word = "\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064E\u064A\u0643\u0645 ";
    // The loop counts code points, not bytes, because an Arabic letter takes two bytes in UTF-8.
    // The word pair is 14 code points, so 20 repeats bring 3 to 283, and the 18 of the tail make
    // 301.
    std::string s = "<b>";
    while (engine::DecodeUtf8(s).size() < 280) s += word;
    s += "</b> 12,500 \u0645\u0646 3.5";
    return s;
}

// 300 one-byte code points, close to the length of the Arabic text.
std::string LatinText() { return std::string(270, 'x') + std::string(30, ' '); }

void BM_FixArabic(benchmark::State& state) {
    const std::string text = ArabicParagraph();
    bool rtl = false;
    benchmark::DoNotOptimize(RTLText::RTLSupport::Fix(text, true, rtl));  // warm-up
    std::size_t allocations = 0, calls = 0;
    for (auto _ : state) {
        // The counter is read right around Fix, so the returned string's own allocation is
        // included and the warm-up call is not.
        const std::size_t before = bench::AllocationCount();
        std::string out = RTLText::RTLSupport::Fix(text, true, rtl);
        allocations += bench::AllocationCount() - before;
        ++calls;
        benchmark::DoNotOptimize(out);
    }
    state.counters["allocations per call (result included)"] = static_cast<double>(allocations) / static_cast<double>(calls);
    state.counters["code points"] = static_cast<double>(engine::DecodeUtf8(text).size());
}
BENCHMARK(BM_FixArabic);

void BM_ReverseArabic(benchmark::State& state) {
    const std::string text = ArabicParagraph();
    std::u32string cps;
    for (auto _ : state) {
        // clear keeps the capacity, so after the first pass the decode buffer is reused while out
        // starts empty each time.
        cps.clear();
        engine::AppendDecodedUtf8(text, cps);
        // Reverses everything alike, digits, tags and marks included; it sets a cost to compare
        // with, not a readable result.
        std::reverse(cps.begin(), cps.end());
        std::string out;
        engine::AppendEncodedUtf8(cps, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ReverseArabic);

void BM_FixLatin(benchmark::State& state) {
    const std::string text = LatinText();
    bool rtl = false;
    for (auto _ : state) benchmark::DoNotOptimize(RTLText::RTLSupport::Fix(text, true, rtl));
}
BENCHMARK(BM_FixLatin);

void BM_ScanLatin(benchmark::State& state) {
    const std::string text = LatinText();
    std::u32string cps;
    for (auto _ : state) {
        cps.clear();
        engine::AppendDecodedUtf8(text, cps);
        bool any = false;
        // No early exit: a text without right-to-left letters has to be checked to its end.
        for (char32_t c : cps) any |= RTLText::RTLSupport::IsRTLLetter(c);
        // The copy Fix hands back for such a text.
        std::string out(text);
        // Both results are handed over so that the compiler cannot drop the scan or the copy.
        benchmark::DoNotOptimize(any);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ScanLatin);

}  // namespace

BENCHMARK_MAIN();
