#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace CV {

class VersionUtility {
public:
    // Four dot-separated numbers anywhere in the text ("(\d+)\.(\d+)\.(\d+)\.(\d+)", not
    // anchored), found in one pass: the text may come from outside and be of any length.
    static bool IsValid(std::string_view version);
    // a.b.c of a.b.c.d: the text before the last dot; empty when the text is not valid.
    static std::string GetAppVersion(const std::string& version);

    // The whole text as an int; 0 when it is not one (also on overflow).
    static int TryParse(std::string_view text);
    // The text split at "." with each part through TryParse ("" gives one part, 0).
    static std::vector<int> GenerateVersion(std::string_view version);
    // 1 when `newVersion` is later than `oldVersion`, -1 when earlier, 0 when equal; a missing
    // part counts as 0.
    static int CompareVersion(std::string_view oldVersion, std::string_view newVersion);

    // What a version text from outside must look like: 1 to 8 parts of 1 to 9 ASCII digits.
    static constexpr std::size_t kMaxStrictParts = 8;
    static constexpr std::size_t kMaxStrictPartDigits = 9;
    static bool IsStrictVersion(std::string_view version);

    // The update rules of the version check (they log their outcome at info level).
    // Application: an equal text or an empty remote is no update; the part counts must match;
    // only the first two parts are compared.
    static bool IsAppUpdate(std::string_view remote, std::string_view local);
    // Content: the part counts must match; the third part is never compared.
    static bool IsResUpdate(std::string_view remote, std::string_view local);
};

}  // namespace CV
