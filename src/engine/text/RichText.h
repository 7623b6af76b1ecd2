#pragma once
// The rich-text parser shared by every text of the engine: the source text becomes one
// element per shown character or inline sprite, each with its colour, size and style.
// Tags: <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N>, <material=N> (takes no room), <sprite=N>
// and <sprite name=NAME> (an inline sprite one size wide). A tag that is malformed, unknown
// or closes nothing that is open stays as plain text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/core/math/Math.h"
#include "engine/text/TextTypes.h"

namespace engine::text {

class Font;

struct TextElement {
    enum class Kind { Character, Sprite };
    Kind kind = Kind::Character;
    char32_t ch = 0;
    int source = 0;  // index of the element's first code point in the source text
    Color color = Color::white;
    float size = 0;
    FontStyle style = FontStyle::Normal;
    int spriteIndex = -1;
    std::string spriteName;
    int link = -1;  // index of the enclosing <link> (text-mesh tags), -1 outside one
    const Font* font = nullptr;  // the enclosing <font> (text-mesh tags); nullptr: the text's own

    bool IsLineBreak() const { return kind == Kind::Character && ch == U'\n'; }
    bool IsSpace() const { return kind == Kind::Character && (ch == U' ' || ch == U'\t' || ch == 0x3000 || ch == 0xA0); }
    // Draws a quad: a sprite, or a character other than whitespace and control codes.
    bool IsShown() const { return kind == Kind::Sprite || (!IsSpace() && !IsLineBreak() && ch != U'\r'); }
};

struct RichTextStyle {
    Color color = Color::white;
    float size = 14;
    FontStyle style = FontStyle::Normal;
    bool allowSize = true;  // <size> is read but changes nothing when false (fixed-size fonts)
    // The text-mesh tag set: its names are removed from the shown text, <alpha=#AA>,
    // <link=ID> and <font=NAME> take effect.
    bool textMeshTags = false;
    std::vector<std::string>* links = nullptr;  // receives the link ids in opening order
    // Finds the font a <font=NAME> tag names (text-mesh tags); nullptr keeps the font around it.
    const Font* (*findFont)(std::string_view name) = nullptr;
};

// The tag names of text-mesh texts.
bool IsTextMeshTagName(std::string_view name);

// Carriage returns are dropped; line breaks stay as elements.
std::vector<TextElement> ParseRichText(std::u32string_view text, bool richText, const RichTextStyle& base);

// The shown text with the tags removed.
std::u32string StripRichText(std::u32string_view text);

// "#RRGGBB", "#RRGGBBAA" or one of the named colours; false for anything else.
bool ParseTagColor(std::string_view value, Color& out);

}  // namespace engine::text
