#pragma once
// Numbers and texts of the content hot update: sizes in megabytes, the progress line, and the
// capped error text of a failed bundle.
#include <cstdint>
#include <string>
#include <string_view>

namespace CV::HotUpdateText {

// Rounded to 2 decimals, ties to even.
double Round2(double value);
// total bytes ÷ 1048576 rounded to 2 decimals, at least 0.01 (0 for nothing to download).
double SizeInMegabytes(std::int64_t totalBytes);
// Clamped to 0..1; 0 for a total of 0 or a value that is not a number.
float Progress(std::int64_t downloadedBytes, std::int64_t totalBytes);
// The status line for `progress` (0 to 1) of `totalMegabytes`.
std::string ProgressLine(float progress, double totalMegabytes);
// At most `limit` characters (UTF-8 code points) of `text`, never cutting one in half.
std::string Utf8Prefix(std::string_view text, std::size_t limit);

}  // namespace CV::HotUpdateText
