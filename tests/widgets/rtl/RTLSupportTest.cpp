/*
 * Checks how RTLSupport::Fix shapes and orders text that mixes Arabic, Hebrew, Latin, digits,
 * marks and rich text tags. UTF-8 goes in, and the result is compared as code points together with
 * the direction flag that Fix reports. A hand-written table fixes the exact output for the special
 * cases, ICU serves as the second opinion on letter forms and character categories, and random
 * strings check properties that must hold for any input. The random tests use fixed seeds, so a
 * failing round number can be reproduced. Tag names are added through a static call and nothing
 * here removes them, so they stay known to tests that run later in the process.
 */
#include "widgets/rtl/RTLSupport.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <random>

#include "engine/core/UnicodeCategories.h"
#include "engine/text/RichText.h"

using RTLText::RTLSupport;
using engine::DecodeUtf8;
using engine::EncodeUtf8;

namespace {

// Lets the tests state input and output as code points, while Fix itself takes and returns UTF-8.
// The flag is an out parameter passed straight through.
std::u32string FixCp(const std::u32string& in, bool rich, bool& rtl) {
    return DecodeUtf8(RTLSupport::Fix(EncodeUtf8(in), rich, rtl));
}

// Walks from lead byte to lead byte and checks that each sequence is complete. For example the two
// bytes E2 82 announce a length of 3, and 0 + 3 is more than 2, so the string is rejected. An
// empty string is valid.
bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length. A continuation byte such as 0x80, or a
        // byte such as 0xFF, matches no pattern and yields 0, which the next line turns into a
        // failure.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += len;
    }
    return true;
}

// One row of the table: out holds the code points in the order Fix writes them, not in the order
// they appear on screen, and rtl is the direction it must report.
struct Case {
    const char* name;
    std::u32string in;
    bool rich;
    std::u32string out;
    bool rtl;
};

// These are the plain letters. The expected strings use their presentation forms instead: for Beh,
// 0xFE8F stands alone, 0xFE90 ends a joined group and 0xFE91 begins one.
const char32_t kBeh = 0x0628, kAlef = 0x0627, kLam = 0x0644, kMeem = 0x0645, kFatha = 0x064E, kShadda = 0x0651;

}  // namespace

TEST(RTLSupport, EdgeCases) {
    // In a right-to-left result the Arabic stays in text order, and Latin runs and numbers are
    // reversed. In a left-to-right result it is the Arabic that is reversed: Beh Meem in "arabic
    // in english" comes out as final Meem, then initial Beh. In "beh alef beh" the last letter
    // stands alone, because Alef does not join to the letter after it.
    const Case cases[] = {
        {"latin only", U"Hello (world) <b>", true, U"Hello (world) <b>", false},
        {"beh alef beh", {kBeh, kAlef, kBeh}, false, {0xFE91, 0xFE8E, 0xFE8F}, true},
        {"lam alef", {kLam, kAlef}, false, {0xFEFB}, true},
        {"lam alef after beh", {kBeh, kLam, kAlef}, false, {0xFE91, 0xFEFC}, true},
        {"shadda then fatha", {kBeh, kShadda, kFatha}, false, {0xFE8F, 0xFC60}, true},
        {"fatha then shadda", {kBeh, kFatha, kShadda}, false, {0xFE8F, 0xFC60}, true},
        {"shadda before fathatan stays apart", {kBeh, kShadda, 0x064B}, false, {0xFE8F, kShadda, 0x064B}, true},
        {"fatha keeps joining", {kBeh, kFatha, kBeh}, false, {0xFE91, kFatha, 0xFE90}, true},
        {"lam mark alef", {kLam, kFatha, kAlef}, false, {0xFEFB, kFatha}, true},
        {"paren mirrored in rtl", {kBeh, ' ', '(', kBeh, ')'}, false, {0xFE8F, ' ', ')', 0xFE8F, '('}, true},
        // The digits are written reversed so that the right-to-left display reads 1 2 3.
        {"number", {kBeh, ' ', '1', '2', '3'}, false, {0xFE8F, ' ', '3', '2', '1'}, true},
        {"decimal stays one", {kBeh, ' ', '3', '.', '5'}, false, {0xFE8F, ' ', '5', '.', '3'}, true},
        {"thousands stays one", {kBeh, ' ', '1', ',', '0', '0', '0'}, false, {0xFE8F, ' ', '0', '0', '0', ',', '1'}, true},
        {"clock", {kBeh, ' ', '1', '2', ':', '3', '0'}, false, {0xFE8F, ' ', '0', '3', ':', '2', '1'}, true},
        {"bold tag whole", {'<', 'b', '>', kBeh, kBeh, '<', '/', 'b', '>'}, true,
         {'<', 'b', '>', 0xFE91, 0xFE90, '<', '/', 'b', '>'}, true},
        {"unknown tag mirrored", {kBeh, ' ', '<', 'q', '>'}, true, {0xFE8F, ' ', '>', 'q', '<'}, true},
        {"tag not read without rich text", {kBeh, ' ', '<', 'b', '>'}, false, {0xFE8F, ' ', '>', 'b', '<'}, true},
        {"tag inside arabic", {kBeh, '<', 'b', '>', kBeh}, true, {0xFE8F, '<', 'b', '>', 0xFE8F}, true},
        // English inside Arabic: the Latin run is reversed, the right-to-left display restores it.
        {"english in arabic", {kBeh, ' ', 'a', 'b', ' ', kMeem}, false, {0xFE8F, ' ', 'b', 'a', ' ', 0xFEE1}, true},
        {"arabic in english", {'a', 'b', ' ', kBeh, kMeem, ' ', 'c'}, false, {'a', 'b', ' ', 0xFEE2, 0xFE91, ' ', 'c'}, false},
        {"emoji inside arabic word", {kBeh, 0x1F600, kBeh}, false, {0xFE8F, 0x1F600, 0xFE8F}, true},
        {"hebrew", {0x05E9, 0x05DC, 0x05D5, 0x05DD}, false, {0x05E9, 0x05DC, 0x05D5, 0x05DD}, true},
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the expected value, so a call that leaves the flag unwritten
        // fails, even for plain Latin text.
        bool rtl = !c.rtl;
        EXPECT_EQ(FixCp(c.in, c.rich, rtl), c.out) << c.name;
        EXPECT_EQ(rtl, c.rtl) << c.name;
    }
}

TEST(RTLSupport, ShaddaCombinesWithEachMarkEitherSide) {
    // Each vowel mark and the single code point it forms with a shadda. 0x064B is left out on
    // purpose, since that pair has to stay two characters, as the last check shows.
    const std::pair<char32_t, char32_t> marks[] = {{0x064C, 0xFC5E}, {0x064D, 0xFC5F}, {0x064E, 0xFC60},
                                                   {0x064F, 0xFC61}, {0x0650, 0xFC62}, {0x0670, 0xFC63}};
    for (const auto& [mark, combined] : marks) {
        bool rtl = false;
        // The second Beh takes its final form 0xFE90, so the combined mark between the letters
        // must not break the joining.
        EXPECT_EQ(FixCp({kBeh, kShadda, mark, kBeh}, false, rtl), (std::u32string{0xFE91, combined, 0xFE90})) << std::hex << static_cast<unsigned>(mark);
        EXPECT_EQ(FixCp({kBeh, mark, kShadda, kBeh}, false, rtl), (std::u32string{0xFE91, combined, 0xFE90})) << std::hex << static_cast<unsigned>(mark);
    }
    bool rtl = false;
    EXPECT_EQ(FixCp({kBeh, 0x064B, kShadda}, false, rtl), (std::u32string{0xFE8F, 0x064B, kShadda}));
}

TEST(RTLSupport, MixedParagraphs) {
    bool rtl = false;
    // Arabic paragraph: the English run and the number each read left to right once reversed on screen.
    const std::u32string ar = {kBeh, kMeem, ' ', 'O', 'K', ' ', '4', '2', ' ', kBeh};
    std::u32string out = FixCp(ar, false, rtl);
    EXPECT_TRUE(rtl);
    // A right-to-left display shows the string from its end, so reversing it gives what a reader
    // sees. The Latin word and the number must then read normally.
    std::u32string shown(out.rbegin(), out.rend());
    EXPECT_NE(shown.find(U"OK"), std::u32string::npos);
    EXPECT_NE(shown.find(U"42"), std::u32string::npos);
    // English paragraph: an Arabic word and its number read right to left within.
    const std::u32string en = {'G', 'o', ' ', kBeh, kMeem, ' ', '7', ' ', 'n', 'o', 'w'};
    out = FixCp(en, false, rtl);
    EXPECT_FALSE(rtl);
    // The flag is false here, so the output is shown as it stands and the English at both ends
    // must keep its place.
    EXPECT_EQ(out.substr(0, 3), U"Go ");
    EXPECT_EQ(out.substr(out.size() - 3), U"now");
    EXPECT_NE(out.find(U"7"), std::u32string::npos);
}

TEST(RTLSupport, TagNamesAndLimits) {
    RTLSupport::AddTag("link");
    RTLSupport::AddTag("abcdefghijklmnop");   // 16: read whole
    RTLSupport::AddTag("qrstuvwxyzabcdefg");  // 17: the hash reads only 16, so never matches
    // A closing tag is hashed as if the slash were part of its name. That is why adding "link" is
    // enough for "</link>" to be kept below.
    EXPECT_EQ(RTLSupport::CalculateSlashTagHashCode(U"b"), RTLSupport::CalculateTagHashCode(U"/b", 0));
    // The hash ignores case and stops at the "=", so a tag matches whatever value it carries.
    EXPECT_EQ(RTLSupport::CalculateTagHashCode(U"LiNk=x"), RTLSupport::CalculateTagHashCode(U"link"));
    // Wraps in unsigned arithmetic: a long name is well defined.
    (void)RTLSupport::CalculateTagHashCode(U"zzzzzzzzzzzzzzzzzzzzzzzzzzzz");

    auto kept = [](const std::u32string& tag) {
        // Between Arabic words a tag kept whole stays in text order; one taken apart is reversed or mirrored.
        const std::u32string in = std::u32string{kBeh, ' '} + tag + std::u32string{' ', kBeh};
        bool rtl = false;
        const std::u32string out = FixCp(in, true, rtl);
        // The flag is checked too, so that a text not treated as right-to-left cannot count as a
        // pass. A tag taken apart has its brackets mirrored, and the search for the original
        // spelling fails.
        return rtl && out.find(tag) != std::u32string::npos;
    };
    EXPECT_TRUE(kept(U"<link=\"id\">"));
    EXPECT_TRUE(kept(U"</link>"));
    EXPECT_TRUE(kept(U"<abcdefghijklmnop>"));
    EXPECT_FALSE(kept(U"<qrstuvwxyzabcdefg>"));
    // From the character that stopped the name, 128 characters are looked at for the ">".
    EXPECT_TRUE(kept(U"<link=" + std::u32string(126, 'x') + U">"));
    // Counting starts at the "=". With 126 fillers the ">" is character 1 + 126 + 1 = 128 and is
    // still found; one more filler makes it character 129.
    EXPECT_FALSE(kept(U"<link=" + std::u32string(127, 'x') + U">"));
    // A second "<" before the ">" means that the first one does not open a tag.
    EXPECT_FALSE(kept(U"<link=a<b>"));
}

TEST(RTLSupport, LetterFormsMatchIcu) {
    std::vector<char32_t> letters = {0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B,
                                     0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636,
                                     0x0637, 0x0638, 0x0639, 0x063A, 0x0641, 0x0642, 0x0643, 0x0644, 0x0645, 0x0646, 0x0647,
                                     0x0648, 0x0649, 0x064A, 0x067E, 0x0686, 0x0698, 0x06A9, 0x06AF, 0x06CC};
    // Guards the list against an accidental edit, since a lost letter would otherwise just go
    // untested.
    ASSERT_EQ(letters.size(), 42u);
    const char32_t marks[] = {0x064B, 0x064C, 0x064D, 0x064E, 0x064F, 0x0650, 0x0652, 0x0653, 0x0670};
    // Covers plain marks as well as the combined shadda forms and the presentation forms of marks.
    // The two shapers may write marks differently, so all of these are removed before comparing.
    auto isMark = [](char32_t c) { return (c >= 0x064B && c <= 0x0653) || c == 0x0670 || (c >= 0xFC5E && c <= 0xFC63) || (c >= 0xFE70 && c <= 0xFE7F); };
    std::mt19937 rng(1234);
    for (int n = 0; n < 100000; ++n) {
        std::u32string phrase;
        const int words = 1 + static_cast<int>(rng() % 4);
        for (int wi = 0; wi < words; ++wi) {
            if (wi) phrase.push_back(' ');
            const int len = 1 + static_cast<int>(rng() % 6);
            for (int k = 0; k < len; ++k) {
                // About one unit in eight is a Lam followed by one of four Alef forms, so the
                // ligature turns up far more often than by chance draws from the 42 letters.
                if (rng() % 8 == 0) {
                    phrase += {kLam, std::u32string(U"\u0622\u0623\u0625\u0627")[rng() % 4]};
                } else {
                    phrase.push_back(letters[rng() % letters.size()]);
                }
                // Marks only where they cannot split a lam from its alef.
                if (phrase.back() != kLam)
                    for (unsigned m = rng() % 3; m > 0; --m) phrase.push_back(marks[rng() % std::size(marks)]);
            }
        }
        bool rtl = false;
        std::u32string ours = FixCp(phrase, false, rtl);
        ASSERT_TRUE(rtl);
        // One word of one direction is written in text order, so the logical shaping compares directly.
        std::u16string src(phrase.begin(), phrase.end());
        // Leaves room to spare, because ICU reports an error when the target is too small. The
        // real length comes back in len.
        std::u16string dst(src.size() * 2 + 4, u'\0');
        // ICU functions return at once if the error code already holds a failure, so it has to
        // start as U_ZERO_ERROR in each round.
        UErrorCode err = U_ZERO_ERROR;
        const int32_t len = u_shapeArabic(src.data(), static_cast<int32_t>(src.size()), dst.data(), static_cast<int32_t>(dst.size()),
                                          U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LAMALEF_RESIZE, &err);
        ASSERT_TRUE(U_SUCCESS(err));
        // Takes the first len units, since the rest of the buffer is unused. With the resize
        // option each Lam and Alef pair shortens the text by one.
        std::u32string icu(dst.begin(), dst.begin() + len);
        auto clean = [&](std::u32string s) {
            std::erase_if(s, isMark);
            // The isolated form of the hamza and the plain letter count as the same, so either
            // spelling passes.
            for (char32_t& c : s)
                if (c == 0xFE80) c = 0x0621;
            return s;
        };
        // Words are joined by spaces, which keep every word in one right-to-left run in text order.
        ASSERT_EQ(clean(ours), clean(icu)) << "phrase " << n << ": " << EncodeUtf8(phrase);
    }
}

TEST(RTLSupport, CategoryTableAgreesWithIcu) {
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        // The mask has one bit set for the category of c, so a single test against the letter or
        // number group covers all of its subcategories. The table has to match the Unicode data of
        // the linked ICU for this to hold over the whole range.
        const auto mask = U_GET_GC_MASK(c);
        ASSERT_EQ(engine::unicode::IsLetter(static_cast<char32_t>(c)), (mask & U_GC_L_MASK) != 0) << std::hex << c;
        ASSERT_EQ(engine::unicode::IsNumber(static_cast<char32_t>(c)), (mask & U_GC_N_MASK) != 0) << std::hex << c;
    }
}

TEST(RTLSupport, RandomStringsStayValidAndArePermutations) {
    // The pieces include broken UTF-8, such as a lone lead byte, together with brackets, tags and
    // marks, so that odd neighbours meet in the joined strings.
    const std::vector<std::string> pieces = {"\u05E9", "\u05D0", "a", "Z", " ", "1", "9", ".", ",", ":", "(", ")", "[", "]", "{", "}",
                                             "<", ">", "\u00AB", "\u00BB", "<b>", "</b>", "<link=\"x\">", "\u0651", "\U0001F600",
                                             "\xFF", "\xC3", "\xE2\x82", "\u0628", "\u0644", "\u0627", "\u064E"};
    std::mt19937 rng(99);
    for (int n = 0; n < 20000; ++n) {
        std::string in;
        // A length of 0 to 23 pieces, so the empty string is drawn as well.
        const int len = static_cast<int>(rng() % 24);
        for (int k = 0; k < len; ++k) in += pieces[rng() % pieces.size()];
        bool rtl = false;
        const std::string out = RTLSupport::Fix(in, rng() % 2 == 0, rtl);
        // Broken input may come back unchanged; once Fix has rewritten a string, the result must
        // be valid UTF-8.
        ASSERT_TRUE(ValidUtf8(out) || out == in) << n;
        // Without a right-to-left letter the bytes must come back exactly as they were, broken
        // ones included.
        if (!RTLSupport::AnyRTLLetter(in)) {
            ASSERT_EQ(out, in);
            continue;
        }
        std::u32string a = DecodeUtf8(in);
        const bool arabic = std::any_of(a.begin(), a.end(), [](char32_t c) { return RTLSupport::IsArabicLetter(c); });
        // Arabic letters change their code points when shaped, and Lam with Alef becomes one
        // character, so the comparison of contents below cannot apply to them.
        if (arabic || a.find(U'\0') != std::u32string::npos) continue;
        std::u32string b = DecodeUtf8(out);
        // Maps both halves of a mirrored pair to the lower code point, for example ")" 0x29 to "("
        // 0x28, and sorts. What remains is the content without order or mirroring, which shows
        // that no character is lost or doubled.
        auto unmirror = [](std::u32string& s) {
            for (char32_t& c : s) {
                char32_t m = 0;
                if (RTLSupport::TryGetMirroredCharacter(c, m) && m < c) c = m;
            }
            std::sort(s.begin(), s.end());
        };
        unmirror(a);
        unmirror(b);
        ASSERT_EQ(a, b) << n << ": " << in;
    }
}
