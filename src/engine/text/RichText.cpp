/*
 * Turns marked-up text into a flat list of characters and sprites, each with its final colour,
 * size, style and link. ParseRichText walks the text once; at each '<' ReadTag tries to split off
 * a tag, which changes the running state instead of being shown. Whatever is not accepted as a tag
 * stays in the output as ordinary characters. Each element's source is its index in the input, so
 * positions can be mapped back despite the removed tags.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::text {

namespace {

// Measured from '<' to '>', so at most 127 characters can stand between them.
constexpr std::size_t kMaxTagLength = 128;

// One Tag is reused for the whole text, so ReadTag clears the strings before it fills them.
struct Tag {
    std::string name;   // lower case, "/" first for a closing tag
    std::string value;  // after "=", quotes removed
    std::string spriteName;
    std::size_t length = 0;  // code points from '<' to '>'
};

// ReadTag lets through nothing above 0x7E, so the cast to char loses nothing.
char Lower(char32_t c) { return static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c); }

// Strips one pair of quotes, and only when both ends match: 'red' becomes red, while a lone quote
// stays.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Reads a tag starting at text[at] == '<'; false when there is no well-formed one.
bool ReadTag(std::u32string_view text, std::size_t at, Tag& tag) {
    const std::size_t close = text.find(U'>', at);
    // An unclosed '<', an empty pair and an overlong tag are all plain text.
    if (close == std::u32string_view::npos || close - at > kMaxTagLength || close == at + 1) return false;
    std::string inner;
    for (std::size_t i = at + 1; i < close; ++i) {
        // A second '<' before the '>' makes the first one plain text: in "a < b <i>" only the last
        // part is a tag.
        if (text[i] > 0x7E || text[i] == U'<') return false;
        inner.push_back(static_cast<char>(text[i]));
    }
    tag.length = close - at + 1;
    // The name ends at the first '=' or space: "color=red" gives color and red. Only the name is
    // lowered; the value keeps its case.
    std::size_t nameEnd = inner.find_first_of("= ");
    tag.name.clear();
    for (char c : inner.substr(0, nameEnd)) tag.name.push_back(Lower(static_cast<char32_t>(c)));
    tag.value.clear();
    tag.spriteName.clear();
    if (nameEnd == std::string::npos) return true;
    if (inner[nameEnd] == '=') {
        tag.value = Unquote(inner.substr(nameEnd + 1));
        return !tag.value.empty();
    }
    // <sprite name=NAME>
    std::string rest = inner.substr(nameEnd + 1);
    // The only form with a space that is accepted; "<b >" falls through to false and is shown.
    if (tag.name == "sprite" && rest.rfind("name=", 0) == 0) {
        tag.spriteName = Unquote(rest.substr(5));
        return !tag.spriteName.empty();
    }
    return false;
}

bool ParseSize(const std::string& value, float base, float& out) {
    float v = 0;
    const char* begin = value.data();
    const char* end = begin + value.size();
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // The whole value has to be a number, so "20" passes and "20px" or "150%" does not. from_chars
    // also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < 0) return false;
    (void)base;
    out = v;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Tags only add bits to the base style. Text that is bold by base.style therefore stays bold after
// a closing b tag.
FontStyle With(FontStyle s, bool bold, bool italic) {
    const int b = (static_cast<int>(s) & 1) | (bold ? 1 : 0);
    const int i = (static_cast<int>(s) & 2) | (italic ? 2 : 0);
    return static_cast<FontStyle>(b | i);
}

}  // namespace

// Takes a lower-case colour name, or '#' with six or eight hex digits. "#FF8000" gives 1, 128/255
// and 0 with alpha left at 1. On failure out is untouched.
bool ParseTagColor(std::string_view value, Color& out) {
    static const std::pair<const char*, Color> kNamed[] = {
        {"white", Color::white}, {"black", Color::black}, {"red", Color::red},   {"green", Color::green},
        {"blue", Color::blue},   {"yellow", Color::yellow}, {"cyan", Color::cyan}, {"grey", Color::grey},
        {"gray", Color::gray},   {"clear", Color::clear}};
    for (const auto& [name, color] : kNamed)
        if (value == name) {
            out = color;
            return true;
        }
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Runs three times for 7 characters and four times for 9, so the alpha channel is read only
    // when it is there.
    for (std::size_t k = 0; k * 2 + 1 < value.size(); ++k) {
        const int hi = HexDigit(value[1 + k * 2]), lo = HexDigit(value[2 + k * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Expects the name in lower case and without the slash of a closing tag.
bool IsTextMeshTagName(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "align",  "allcaps", "smallcaps", "lowercase", "uppercase", "alpha",       "b",           "i",      "color",
        "cspace", "font",    "font-weight", "gradient", "indent",   "line-height", "line-indent", "link",   "margin",
        "mark",   "mspace",  "nobr",      "noparse",   "page",      "pos",         "rotate",      "s",      "size",
        "space",  "sprite",  "style",     "sub",       "sup",       "u",           "voffset",     "width"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Bold, italic and material are depth counters, the rest are stacks whose top applies, so tags of
// different kinds may overlap freely. Closing one kind leaves the others as they were.
std::vector<TextElement> ParseRichText(std::u32string_view text, bool richText, const RichTextStyle& base) {
    std::vector<TextElement> out;
    out.reserve(text.size());
    int bold = 0, italic = 0, material = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<float> alphas;
    std::vector<int> openLinks;
    std::vector<const Font*> fonts;  // an unknown name repeats the font around it, so </font> still pairs
    int linkCount = 0;
    auto colorNow = [&] {
        Color c = colors.empty() ? base.color : colors.back();
        // An open alpha tag beats the alpha of any colour, including a colour opened inside it.
        if (!alphas.empty()) c.a = alphas.back();
        return c;
    };
    Tag tag;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i];
        if (richText && c == U'<' && ReadTag(text, i, tag)) {
            bool taken = true;
            const std::string& n = tag.name;
            Color color;
            float size = 0;
            // Each test checks the value or the open count too. "<b=1>", or a closing tag with
            // nothing open, ends in the last branch as not taken.
            if (n == "b" && tag.value.empty()) ++bold;
            else if (n == "/b" && bold > 0) --bold;
            else if (n == "i" && tag.value.empty()) ++italic;
            else if (n == "/i" && italic > 0) --italic;
            else if (n == "color" && ParseTagColor(tag.value, color)) colors.push_back(color);
            else if (n == "/color" && !colors.empty()) colors.pop_back();
            else if (n == "size" && ParseSize(tag.value, base.size, size)) sizes.push_back(size);
            else if (n == "/size" && !sizes.empty()) sizes.pop_back();
            else if (n == "material" && !tag.value.empty()) ++material;
            else if (n == "/material" && material > 0) --material;
            else if (n == "sprite" && (!tag.value.empty() || !tag.spriteName.empty())) {
                TextElement e;
                e.kind = TextElement::Kind::Sprite;
                if (!tag.value.empty()) {
                    int index = -1;
                    auto [p, ec] = std::from_chars(tag.value.data(), tag.value.data() + tag.value.size(), index);
                    // The index must be a whole non-negative number; "<sprite=-1>" is not taken
                    // and appears as text.
                    if (ec != std::errc() || p != tag.value.data() + tag.value.size() || index < 0) taken = false;
                    e.spriteIndex = index;
                }
                e.spriteName = tag.spriteName;
                if (taken) {
                    e.source = static_cast<int>(i);
                    e.link = openLinks.empty() ? -1 : openLinks.back();
                    e.color = colorNow();
                    // Without allowSize the size tags are still consumed, but the base size
                    // applies.
                    e.size = sizes.empty() || !base.allowSize ? base.size : sizes.back();
                    e.style = With(base.style, bold > 0, italic > 0);
                    out.push_back(std::move(e));
                }
            } else {
                taken = false;
            }
            // Second chance for tags refused above. Since b and color are in the name list, a
            // stray closing b or a bad colour value vanishes here, while without textMeshTags it
            // is shown.
            if (!taken && base.textMeshTags) {
                const std::string_view bare = n.starts_with('/') ? std::string_view(n).substr(1) : std::string_view(n);
                // Borrows the colour parser for the two alpha digits: "80" or "#80" becomes
                // "#FFFFFF80", alpha 128/255. A bad value falls through to the name list and is
                // dropped without effect.
                if (n == "alpha" && ParseTagColor("#FFFFFF" + tag.value.substr(tag.value.starts_with('#') ? 1 : 0), color)) {
                    alphas.push_back(color.a);
                    taken = true;
                } else if (n == "/alpha") {
                    if (!alphas.empty()) alphas.pop_back();
                    taken = true;
                } else if (n == "link") {
                    if (base.links) base.links->push_back(tag.value);
                    // Ids count from 0 in each call, so they index base.links only if that list
                    // was empty at the start. With nested links the inner id applies until it
                    // closes.
                    openLinks.push_back(linkCount++);
                    taken = true;
                } else if (n == "/link") {
                    if (!openLinks.empty()) openLinks.pop_back();
                    taken = true;
                } else if (n == "font") {
                    const Font* f = base.findFont && !tag.value.empty() ? base.findFont(tag.value) : nullptr;
                    // Pushes even when no font is found, because the closing tag pops one entry
                    // regardless.
                    fonts.push_back(f ? f : fonts.empty() ? nullptr : fonts.back());
                    taken = true;
                } else if (n == "/font") {
                    if (!fonts.empty()) fonts.pop_back();
                    taken = true;
                } else if (IsTextMeshTagName(bare) && n != "sprite") {
                    taken = true;  // read and not shown; its effect is not drawn here
                }
            }
            if (taken) {
                i += tag.length;
                continue;
            }
        }
        // Dropping '\r' turns "\r\n" into a single line break, and the source indices still count
        // it.
        if (c != U'\r') {
            TextElement e;
            e.ch = c;
            e.source = static_cast<int>(i);
            e.link = openLinks.empty() ? -1 : openLinks.back();
            e.font = fonts.empty() ? nullptr : fonts.back();
            e.color = colorNow();
            e.size = sizes.empty() || !base.allowSize ? base.size : sizes.back();
            e.style = With(base.style, bold > 0, italic > 0);
            out.push_back(std::move(e));
        }
        ++i;
    }
    return out;
}

// Uses the parser itself, so both agree on what a tag is. Sprites leave nothing behind in the
// result.
std::u32string StripRichText(std::u32string_view text) {
    std::u32string out;
    for (const TextElement& e : ParseRichText(text, true, RichTextStyle{}))
        if (e.kind == TextElement::Kind::Character) out.push_back(e.ch);
    return out;
}

}  // namespace engine::text
