#pragma once
// Text from outside made safe to show in a rich-text line: no markup of its own, no control
// characters, and a bounded length.
#include <cstddef>
#include <string>
#include <string_view>

namespace CV {

class DisplayText {
public:
    static constexpr std::size_t kMaxMessageChars = 200;

    // "<" is followed by a zero-width space so no tag can form; control characters other than
    // the line feed become spaces; bytes that are not UTF-8 become U+FFFD; longer texts are cut
    // at a character boundary and end in "...".
    static std::string Escape(std::string_view text, std::size_t maxChars = kMaxMessageChars);
};

}  // namespace CV
