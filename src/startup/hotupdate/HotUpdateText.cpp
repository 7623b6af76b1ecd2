/*
 * Turns byte counts into the megabyte figures, the 0 to 1 ratio and the status line of a download,
 * and cuts error texts to a length. Sizes go through Round2, so the total and the done part of a
 * line are rounded alike. The functions keep no state between calls.
 */
#include "startup/hotupdate/HotUpdateText.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/Format.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTxtKeys.h"

namespace CV::HotUpdateText {

double Round2(double value) {
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    const int mode = std::fegetround();
    // 0.125 scales to exactly 12.5 and gives 0.12; 0.375 scales to 37.5 and gives 0.38.
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value * 100.0) / 100.0;
    // The rounding mode belongs to the whole thread, so the caller's mode is put back.
    std::fesetround(mode);
    return rounded;
}

double SizeInMegabytes(std::int64_t totalBytes) {
    if (totalBytes <= 0) return 0.0;
    // One byte would round to 0.00; the floor shows it as 0.01.
    return std::max(0.01, Round2(static_cast<double>(totalBytes) / VersionProcedure::kByteToMil));
}

float Progress(std::int64_t downloadedBytes, std::int64_t totalBytes) {
    if (totalBytes <= 0 || downloadedBytes <= 0) return 0.0f;
    double ratio = static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes);
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

std::string ProgressLine(float progress, double totalMegabytes) {
    // The finite test comes first because clamp lets NaN through, and casting NaN to int is
    // undefined.
    const double p = std::isfinite(progress) ? std::clamp(static_cast<double>(progress), 0.0, 1.0) : 0.0;
    const std::string done = engine::ToFixed(Round2(totalMegabytes * p), 2);
    // Floor holds back 100% until the end: 0.999 shows as 99%.
    const std::string percent = std::to_string(static_cast<int>(std::floor(p * 100.0))) + "%";
    const std::string head = engine::Format(VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::UPDATE_PROGRESS_DEAD_TXT), percent);
    const std::string body = engine::Format(VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::UPDATE_PROGRESS_BODY_TXT), done,
                                            engine::ToFixed(totalMegabytes, 2));
    return head + body;
}

std::string Utf8Prefix(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size() && count < limit) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length; a stray continuation byte counts as 1.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A broken sequence counts as one character per byte so the cut still ends inside the text.
        if (i + length > text.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 1;
        i += length;
        ++count;
    }
    return std::string(text.substr(0, i));
}

}  // namespace CV::HotUpdateText
