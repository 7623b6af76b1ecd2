// Sizes, the progress line and the capped error text of the content hot update.
#include <gtest/gtest.h>

#include "startup/hotupdate/HotUpdateText.h"
#include "startup/version/VersionTxtKeys.h"

namespace CV {
namespace {

using namespace HotUpdateText;

TEST(ContentUpdateTextTest, SizesRoundToTwoDecimalsWithAFloor) {
    struct Case {
        std::int64_t bytes;
        double megabytes;
    };
    const Case cases[] = {{1, 0.01}, {0, 0.0}, {1048576, 1.0}, {10496246, 10.01}, {static_cast<std::int64_t>(52.3 * 1048576), 52.3}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(SizeInMegabytes(c.bytes), c.megabytes) << c.bytes;
    EXPECT_DOUBLE_EQ(Round2(0.125), 0.12);
    EXPECT_DOUBLE_EQ(Round2(0.375), 0.38);
}

TEST(ContentUpdateTextTest, ProgressStaysWithinTheBar) {
    EXPECT_EQ(Progress(0, 0), 0.0f);
    EXPECT_EQ(Progress(5, 0), 0.0f);
    EXPECT_EQ(Progress(-3, 10), 0.0f);
    EXPECT_EQ(Progress(30, 10), 1.0f);
    EXPECT_FLOAT_EQ(Progress(5, 10), 0.5f);
}

TEST(ContentUpdateTextTest, ProgressLineFillsHeadAndBody) {
    VersionTxtKeys::SetResolver([](const std::string& key) -> std::string {
        if (key == VersionTxtKeys::UPDATE_PROGRESS_DEAD_TXT) return "Downloading {0} ";
        if (key == VersionTxtKeys::UPDATE_PROGRESS_BODY_TXT) return "{0}MB/{1}MB";
        return key;
    });
    VersionTxtKeys::Clear();
    EXPECT_EQ(ProgressLine(0.4567f, 52.30), "Downloading 45% 23.89MB/52.30MB");
    EXPECT_EQ(ProgressLine(1.5f, 2.0), "Downloading 100% 2.00MB/2.00MB");
    VersionTxtKeys::SetResolver({});
}

TEST(ContentUpdateTextTest, ErrorPrefixCutsOnCharacterBoundaries) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::string e = "\xC3\xA9";        // é, 2 bytes
    const std::string han = "\xE4\xB8\xAD";  // 中, 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80";
    const Case cases[] = {
        {"short", 100, "short"},
        {std::string(150, 'x'), 100, std::string(100, 'x')},
        {std::string(99, 'x') + e + "yy", 100, std::string(99, 'x') + e},
        {han + han + han, 2, han + han},
        {"a" + emoji + "b", 2, "a" + emoji},
        // A truncated sequence at the end is kept byte by byte, never read past the end.
        {"ab\xE4\xB8", 3, "ab\xE4"},
        {"", 100, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8Prefix(c.text, c.limit), c.expected) << c.text;
}

}  // namespace
}  // namespace CV
