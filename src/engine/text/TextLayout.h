#pragma once
// Line breaking and measuring of parsed elements, shared by the generator and the text
// meshes. A line breaks at line breaks and, when wrapping, before the word that would pass
// the width (the spaces before that word are dropped); a word longer than a whole line
// breaks between characters. Widths are the sum of advances (a sprite is one size wide);
// a line is 1.2 times its largest size high, times the line spacing.
#include <vector>

#include "engine/text/RichText.h"

namespace engine::text {

class Font;

struct LayoutLine {
    int first = 0;  // element range [first, last)
    int last = 0;
    float width = 0;     // advances of its placed elements
    float maxSize = 0;   // largest size on the line (the base size when empty)
    float height = 0;    // maxSize × line height × line spacing
};

struct ElementPlace {
    int line = 0;
    float x = 0;        // from the line's start
    float advance = 0;  // 0 for a dropped space or a line break
};

struct TextLayout {
    std::vector<LayoutLine> lines;
    std::vector<ElementPlace> places;  // one per element
    float width = 0;                   // the widest line
    float height = 0;                  // all lines

    // wrapWidth <= 0 breaks only at line breaks.
    static TextLayout Build(const std::vector<TextElement>& elements, const Font& font, float baseSize, float wrapWidth,
                            float lineSpacing);
    // The height of the first count lines.
    float HeightOf(std::size_t count) const;
};

float ElementAdvance(const TextElement& e, const Font& font);

}  // namespace engine::text
