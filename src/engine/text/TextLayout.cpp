/*
 * Splits parsed elements into lines and gives each element a line, an x and an advance. Build
 * measures one paragraph at a time: one that fits is placed whole, any other goes word by word.
 * Builder holds the open line and the result so far. Elements must be handled in order, because
 * Place and Drop take the count of closed lines as the open line's index.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Font.h"

namespace engine::text {

namespace {

// Keeps a line that fills the width exactly from wrapping on rounding.
float Tolerance(float width) { return 0.001f + width * 1e-6f; }

struct Builder {
    const std::vector<TextElement>& elements;
    const Font& font;
    float baseSize;
    float lineSpacing;
    TextLayout out;
    LayoutLine line;
    bool lineOpen = false;

    void Open(int at) {
        line = LayoutLine{};
        line.first = at;
        line.last = at;
        line.maxSize = 0;
        lineOpen = true;
    }
    void Place(int i, float advance) {
        ElementPlace& p = out.places[static_cast<std::size_t>(i)];
        // The open line is not in out.lines yet, so the count of closed lines is its index.
        p.line = static_cast<int>(out.lines.size());
        p.x = line.width;
        p.advance = advance;
        line.width += advance;
        line.maxSize = std::max(line.maxSize, elements[static_cast<std::size_t>(i)].size);
        line.last = i + 1;
    }
    void Drop(int i) {
        // A dropped space sits at the start of the next line with no width.
        ElementPlace& p = out.places[static_cast<std::size_t>(i)];
        p.line = static_cast<int>(out.lines.size());
        p.x = 0;
        p.advance = 0;
        // Widens the range over the dropped space, so that the lines' ranges still cover the
        // elements without a gap.
        line.last = std::max(line.last, i + 1);
    }
    void Close(int next) {
        // A line with nothing sized on it still takes up height, at the base size.
        if (line.maxSize <= 0) line.maxSize = baseSize;
        line.height = line.maxSize * font.lineHeight() * lineSpacing;
        out.lines.push_back(line);
        out.width = std::max(out.width, line.width);
        out.height += line.height;
        Open(next);
    }
};

}  // namespace

// Build measures and places with this same function, so a width that passed the fit test is the
// width the line gets. An element's own font wins over the text's font.
float ElementAdvance(const TextElement& e, const Font& font) {
    if (e.IsLineBreak() || e.ch == U'\r') return 0;
    if (e.kind == TextElement::Kind::Sprite) return e.size;
    return (e.font ? *e.font : font).Advance(e.ch, e.size);
}

TextLayout TextLayout::Build(const std::vector<TextElement>& elements, const Font& font, float baseSize, float wrapWidth,
                             float lineSpacing) {
    Builder b{elements, font, baseSize, lineSpacing, {}, {}, false};
    b.out.places.resize(elements.size());
    const int n = static_cast<int>(elements.size());
    const bool wrap = wrapWidth > 0;
    // For a wrap width of 100 the limit is 100.0011.
    const float limit = wrapWidth + Tolerance(wrapWidth);
    b.Open(0);
    int i = 0;
    while (i < n) {
        // One paragraph: up to the next line break.
        int end = i;
        float paragraph = 0;
        while (end < n && !elements[static_cast<std::size_t>(end)].IsLineBreak()) {
            paragraph += ElementAdvance(elements[static_cast<std::size_t>(end)], font);
            ++end;
        }
        if (!wrap || paragraph <= limit) {
            for (int k = i; k < end; ++k) b.Place(k, ElementAdvance(elements[static_cast<std::size_t>(k)], font));
        } else {
            int k = i;
            while (k < end) {
                // The next word with the spaces before it.
                int j = k;
                while (j < end && elements[static_cast<std::size_t>(j)].IsSpace()) ++j;
                const int wordStart = j;
                while (j < end && !elements[static_cast<std::size_t>(j)].IsSpace()) ++j;
                float word = 0;
                for (int m = k; m < j; ++m) word += ElementAdvance(elements[static_cast<std::size_t>(m)], font);
                // With a limit of 50 and 30 already used, a space and word of 25 would reach 55,
                // so the word moves to the next line and its space is dropped.
                if (b.line.width + word <= limit) {
                    for (int m = k; m < j; ++m) b.Place(m, ElementAdvance(elements[static_cast<std::size_t>(m)], font));
                } else {
                    // A line that holds no element yet is not closed, since that would leave a
                    // blank line above the word.
                    if (b.line.last > b.line.first) b.Close(k);
                    for (int m = k; m < wordStart; ++m) b.Drop(m);
                    // A word longer than the line breaks by character, one at least per line.
                    for (int m = wordStart; m < j; ++m) {
                        const float a = ElementAdvance(elements[static_cast<std::size_t>(m)], font);
                        // The width test lets the first character onto an empty line even when it
                        // alone passes the limit.
                        if (b.line.width > 0 && b.line.width + a > limit) b.Close(m);
                        b.Place(m, a);
                    }
                }
                k = j;
            }
        }
        // The break adds no width but its size counts, so a blank line is as high as its break's
        // size.
        if (end < n) {
            // The line break belongs to the line it ends.
            b.Place(end, 0);
            b.Close(end + 1);
            i = end + 1;
        } else {
            i = end;
        }
    }
    // Runs for empty text too, so there is at least one line; text ending in a break gets an empty
    // last line.
    b.Close(n);
    return std::move(b.out);
}

// A count past the last line gives the height of all lines.
float TextLayout::HeightOf(std::size_t count) const {
    float h = 0;
    for (std::size_t k = 0; k < count && k < lines.size(); ++k) h += lines[k].height;
    return h;
}

}  // namespace engine::text
