/*
 * Turns text and settings into positioned glyph quads, line records and character records.
 * Populate first compares its input with the last successful call and keeps that result if nothing
 * changed; otherwise it picks a size, parses the tags, builds the line layout, requests the glyphs
 * from the fonts, aligns the lines and emits the vertices. The order matters: glyph requests can
 * move uvs in a font's texture, so they come before the uv lookups, and the rebuild stamp is taken
 * last. The preferred-size methods share the parsing and layout steps but leave the stored result
 * alone.
 */
#include "engine/text/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/text/Font.h"

namespace engine::text {

namespace {

// Decides whether Populate may reuse its result, so a setting that affects the layout has to be
// compared here; one left out would leave stale vertices after it changes. Floats are compared
// exactly.
bool SameSettings(const TextGenerationSettings& a, const TextGenerationSettings& b) {
    return a.font == b.font && a.color == b.color && a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.scaleFactor == b.scaleFactor && a.fontStyle == b.fontStyle &&
           a.textAnchor == b.textAnchor && a.alignByGeometry == b.alignByGeometry &&
           a.resizeTextForBestFit == b.resizeTextForBestFit && a.resizeTextMinSize == b.resizeTextMinSize &&
           a.resizeTextMaxSize == b.resizeTextMaxSize && a.verticalOverflow == b.verticalOverflow &&
           a.horizontalOverflow == b.horizontalOverflow && a.generationExtents == b.generationExtents && a.pivot == b.pivot &&
           a.generateOutOfBounds == b.generateOutOfBounds && a.rightToLeft == b.rightToLeft && a.textMeshTags == b.textMeshTags &&
           a.margin == b.margin && a.justified == b.justified;
}

// The extents less the margins (never below 0).
Vector2 InnerExtents(const TextGenerationSettings& s) {
    // The margin holds left, top, right and bottom in x, y, z and w.
    return {std::max(0.0f, s.generationExtents.x - s.margin.x - s.margin.z),
            std::max(0.0f, s.generationExtents.y - s.margin.y - s.margin.w)};
}

float PixelScale(const TextGenerationSettings& s) { return s.scaleFactor > 0 ? s.scaleFactor : 1.0f; }

// A width of 0 stands for no wrapping.
float WrapWidth(const TextGenerationSettings& s) {
    return s.horizontalOverflow == HorizontalWrapMode::Wrap ? InnerExtents(s).x : 0.0f;
}

// Lines that fit the extents' height when truncating (none when not even one fits).
std::size_t ShownLines(const TextLayout& layout, const TextGenerationSettings& s) {
    if (s.verticalOverflow == VerticalWrapMode::Overflow) return layout.lines.size();
    // The small tolerance keeps rounding from dropping a line that fits exactly: for 20-unit lines
    // in a height of 40 the limit is 40.002, so two lines show.
    const float limit = InnerExtents(s).y + 0.0001f * std::max(1.0f, layout.lines.empty() ? 1.0f : layout.lines[0].height);
    std::size_t count = 0;
    float h = 0;
    for (const LayoutLine& line : layout.lines) {
        if (h + line.height > limit) break;
        h += line.height;
        ++count;
    }
    return count;
}

// A <font> tag's font by name; an unknown name is reported once and keeps the font around it.
const Font* FindTagFont(std::string_view name) {
    if (Font* f = Font::Find(name)) return f;
    // Names come from text content: the memory of warned names is bounded.
    constexpr std::size_t kMaxWarned = 256;
    static std::set<std::string, std::less<>> s_Warned;
    // The size is tested first, so once 256 names are stored a new name is neither stored nor
    // reported.
    if (s_Warned.size() < kMaxWarned && s_Warned.insert(std::string(name)).second)
        Debug::LogFormat(LogType::Warning, "Font \"{0}\" of a <font> tag is not loaded; the text's own font is used.", name);
    return nullptr;
}

}  // namespace

TextGenerator::TextGenerator(int initialCapacity) {
    if (initialCapacity > 0) m_Verts.reserve(static_cast<std::size_t>(initialCapacity) * 4 + 4);
}

int TextGenerator::EffectiveSize(const TextGenerationSettings& s) {
    if (!s.font) return 0;
    return s.font->dynamic() ? s.fontSize : s.font->fontSize();
}

std::vector<TextElement> ParseForSettings(std::u32string_view text, const TextGenerationSettings& s, int size,
                                         std::vector<std::string>* links) {
    RichTextStyle base;
    base.color = s.color;
    base.size = static_cast<float>(size);
    base.style = s.fontStyle;
    // A font that is not dynamic has one size, so size tags must not change the layout.
    base.allowSize = s.font && s.font->dynamic();
    base.textMeshTags = s.textMeshTags;
    base.links = links;
    if (s.textMeshTags) base.findFont = FindTagFont;
    return ParseRichText(text, s.richText, base);
}

bool TextGenerator::Valid(const TextGenerationSettings& s, std::string_view context) const {
    const char* problem = nullptr;
    // The checks run in this order because the later ones use the font. A size of 0 or below
    // passes for best fit with a dynamic font, since the search replaces that size. An empty
    // context makes a failure silent, which the preferred-size methods rely on.
    if (!s.font)
        problem = "no font";
    else if (EffectiveSize(s) <= 0 && !(s.resizeTextForBestFit && s.font->dynamic()))
        problem = "a font size of 0 or below";
    else if (!std::isfinite(s.generationExtents.x) || !std::isfinite(s.generationExtents.y))
        problem = "extents that are not finite";
    else if (!std::isfinite(s.lineSpacing) || !std::isfinite(s.pivot.x) || !std::isfinite(s.pivot.y) || !std::isfinite(s.margin.x) ||
             !std::isfinite(s.margin.y) || !std::isfinite(s.margin.z) || !std::isfinite(s.margin.w))
        problem = "settings that are not finite";
    if (problem && !context.empty())
        Debug::LogFormat(LogType::Warning, "Text of {0} is not generated: {1}.", context, problem);
    return problem == nullptr;
}

// Tries sizes from the largest down, with a full parse and layout for each, and returns the first
// that fits. The minimum is returned without being measured: for 10 to 14 it tries 14, 13, 12 and
// 11, then settles for 10 even if the text overflows. A minimum above the maximum is lowered to
// it.
int TextGenerator::BestFitSize(const std::u32string& text, const TextGenerationSettings& s) const {
    const int maxSize = s.resizeTextMaxSize;
    const int minSize = std::min(s.resizeTextMinSize, maxSize);
    for (int size = maxSize; size > minSize; --size) {
        const auto elements = ParseForSettings(text, s, size);
        const TextLayout layout = TextLayout::Build(elements, *s.font, static_cast<float>(size), WrapWidth(s), s.lineSpacing);
        const Vector2 inner = InnerExtents(s);
        const bool fitsHeight = layout.height <= inner.y + 0.0001f * static_cast<float>(size);
        const bool fitsWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap || layout.width <= inner.x + 0.0001f * static_cast<float>(size);
        if (fitsHeight && fitsWidth) return size;
    }
    return minSize;
}

std::vector<Font*> TextGenerator::fonts() const {
    std::vector<Font*> out;
    out.reserve(m_Fonts.size());
    for (const ObjRef<Font>& f : m_Fonts) out.push_back(f.Get());
    return out;
}

// Any font of the last layout gaining glyphs may have moved the uvs.
int TextGenerator::RebuildStamp(const TextGenerationSettings& s) const {
    // The sum changes when one of the fonts rebuilds, so a single number can stand for all of
    // them.
    int stamp = s.font ? s.font->rebuildCount() : 0;
    for (const ObjRef<Font>& f : m_Fonts) {
        const Font* font = f.Get();
        if (!font) return -2;  // a font of the last layout is gone: lay out again
        stamp += font->rebuildCount();
    }
    return stamp;
}

// Leaves the vertices and records readable until the next Populate replaces them.
void TextGenerator::Invalidate() {
    m_Valid = false;
    m_LastRebuild = -1;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s, std::string_view context) {
    if (m_Valid && m_LastText == text && SameSettings(m_LastSettings, s) && s.font && RebuildStamp(s) == m_LastRebuild)
        return true;
    // The generation rises before validation, so a failed call also counts as a change. As m_Valid
    // stays false after a failure, the next call tries again.
    ++m_Generation;
    m_Verts.clear();
    m_Lines.clear();
    m_Chars.clear();
    m_Links.clear();
    m_Fonts.clear();
    m_Visible = 0;
    m_SizeUsed = 0;
    m_Extents = Rect();
    m_Valid = false;
    if (!Valid(s, context)) return false;

    const std::u32string source = DecodeUtf8(text);
    int size = EffectiveSize(s);
    if (s.resizeTextForBestFit && s.font->dynamic()) size = BestFitSize(source, s);
    if (size <= 0) {
        if (!context.empty()) Debug::LogFormat(LogType::Warning, "Text of {0} is not generated: a font size of 0 or below.", context);
        return false;
    }
    m_SizeUsed = size;
    // This is the one parse that collects link ids; the best-fit trials pass no list, so their ids
    // do not pile up.
    const auto elements = ParseForSettings(source, s, size, &m_Links);
    const TextLayout layout = TextLayout::Build(elements, *s.font, static_cast<float>(size), WrapWidth(s), s.lineSpacing);
    const std::size_t shown = ShownLines(layout, s);

    // Glyphs enter the texture before the uvs are read.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * (s.scaleFactor > 0 ? s.scaleFactor : 1.0f))));
    {
        // (font, size, style) -> characters; the font's order keeps the requests deterministic
        std::map<std::tuple<int, int, int>, std::u32string> wanted;
        // The settings' font takes index 0, so the fonts from tags start at 1, which is the
        // numbering materialOf gives back.
        std::vector<Font*> used{s.font};
        for (const TextElement& e : elements)
            if (e.kind == TextElement::Kind::Character && e.IsShown()) {
                Font* f = const_cast<Font*>(e.font ? e.font : s.font);
                auto at = std::find(used.begin(), used.end(), f);
                if (at == used.end()) at = used.insert(used.end(), f);
                // Scales the element's size to texture pixels. With a size of 20 and a scale
                // factor of 2, pixelSize is 40, and an element of size 30 asks for 60. The uv
                // lookup below must use the same formula or it would ask for a glyph that was not
                // requested.
                wanted[{static_cast<int>(at - used.begin()),
                        static_cast<int>(std::lround(e.size * static_cast<float>(pixelSize) / static_cast<float>(size))),
                        static_cast<int>(e.style)}]
                    .push_back(e.ch);
            }
        for (const auto& [key, chars] : wanted)
            used[static_cast<std::size_t>(std::get<0>(key))]->RequestCharactersInTexture(chars, std::get<1>(key),
                                                                                      static_cast<FontStyle>(std::get<2>(key)));
        for (std::size_t k = 1; k < used.size(); ++k) m_Fonts.emplace_back(used[k]);
    }
    // Gives 0 for the text's own font and for sprites, otherwise the position in m_Fonts plus 1.
    // Only shown characters register a font, so a space in a font that draws nothing also gets 0.
    auto materialOf = [&](const TextElement& e) {
        if (!e.font || e.font == s.font || e.kind != TextElement::Kind::Character) return 0;
        for (std::size_t k = 0; k < m_Fonts.size(); ++k)
            if (m_Fonts[k].Get() == e.font) return static_cast<int>(k) + 1;
        return 0;
    };

    const Vector2 inner = InnerExtents(s);
    const float width = inner.x, height = inner.y;
    // The pivot is a fraction of the full extents, not of the inner area: with extents of 200 by
    // 100, pivot (0.5, 0.5) and no margins, xMin is -100 and yMax is 50.
    const float xMin = -s.pivot.x * s.generationExtents.x + s.margin.x;
    const float yMax = (1.0f - s.pivot.y) * s.generationExtents.y - s.margin.y;
    // The anchor counts row by row from the upper left: 5 gives column 2 and row 1, so hAlign is 1
    // (right) and vAlign is 0.5 (middle).
    const int a = std::clamp(static_cast<int>(s.textAnchor), 0, 8);
    const float hAlign = s.justified ? 0.0f : static_cast<float>(a % 3) * 0.5f;
    const float vAlign = static_cast<float>(a / 3) * 0.5f;
    const float blockHeight = layout.HeightOf(shown);
    // A block of 40 in a height of 100, centred, starts 30 below yMax. A block taller than the
    // area makes the difference negative and rises above yMax.
    const float top = yMax - (height - blockHeight) * vAlign;

    // Line starts after alignment, and the room each inner space of a justified line gains.
    std::vector<float> lineX(layout.lines.size(), xMin), lineTop(layout.lines.size(), top), lineExtra(layout.lines.size(), 0.0f);
    // The last line and lines that end in a line break keep their natural spacing.
    if (s.justified && WrapWidth(s) > 0)
        for (std::size_t li = 0; li + 1 < layout.lines.size(); ++li) {
            const LayoutLine& line = layout.lines[li];
            int spaces = 0, pending = 0;
            bool endsParagraph = false;
            for (int k = line.first; k < line.last; ++k) {
                const auto& e = elements[static_cast<std::size_t>(k)];
                if (e.IsLineBreak()) endsParagraph = true;
                if (e.IsSpace() && layout.places[static_cast<std::size_t>(k)].advance > 0) ++pending;
                else if (e.IsShown()) spaces += std::exchange(pending, 0);  // trailing spaces do not stretch
            }
            if (!endsParagraph && spaces > 0 && width > line.width) lineExtra[li] = (width - line.width) / static_cast<float>(spaces);
        }
    float y = top, left = 0, right = 0;
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const LayoutLine& line = layout.lines[li];
        float w = lineExtra[li] > 0 ? width : line.width, offset = 0;
        if (s.alignByGeometry) {
            // Align the drawn glyphs, not the advances: leading and trailing spaces do not count.
            float first = -1, last = 0;
            for (int k = line.first; k < line.last; ++k) {
                const auto& e = elements[static_cast<std::size_t>(k)];
                const auto& p = layout.places[static_cast<std::size_t>(k)];
                if (!e.IsShown() || p.advance <= 0) continue;
                // With a leading space of 5 and glyphs from 5 to 45, w is 40 and offset is 5.
                // Centred in 100, the line starts at xMin + 25, which puts the first glyph at xMin
                // + 30.
                if (first < 0) first = p.x;
                last = p.x + p.advance;
            }
            if (first >= 0) {
                w = last - first;
                offset = first;
            }
        }
        lineX[li] = xMin + (width - w) * hAlign - offset;
        lineTop[li] = y;
        // Lines cut off by truncation do not widen the reported extents.
        if (li < shown) {
            const float l = xMin + (width - w) * hAlign, r = l + w;
            left = li == 0 ? l : std::min(left, l);
            right = li == 0 ? r : std::max(right, r);
        }
        y -= line.height;
    }
    if (shown > 0) m_Extents = Rect(left, top - blockHeight, right - left, blockHeight);

    m_Verts.reserve(elements.size() * 4 + 4);
    m_Chars.reserve(elements.size() + 1);
    for (std::size_t li = 0; li < shown; ++li) {
        const LayoutLine& line = layout.lines[li];
        UILineInfo info;
        // The index of an element is also its index in m_Chars, because the loop below adds one
        // record per element, drawn or not.
        info.startCharIdx = line.first;
        info.height = static_cast<int>(std::lround(line.height));
        info.topY = lineTop[li];
        info.leading = line.height - line.maxSize;
        m_Lines.push_back(info);
    }
    const Rect noUv;
    std::size_t spacesLine = 0;
    int spacesBefore = 0;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const TextElement& e = elements[k];
        const ElementPlace& p = layout.places[k];
        const auto li = static_cast<std::size_t>(p.line);
        if (li >= shown) break;
        if (li != spacesLine) {
            spacesLine = li;
            spacesBefore = 0;
        }
        const float extra = lineExtra[li];
        const float px = p.x + extra * static_cast<float>(spacesBefore);
        const float lineWidth = extra > 0 ? width : layout.lines[li].width;
        // Counted after px is taken, so the space itself stays put and what follows moves: with an
        // extra of 5, text after the second space is shifted by 10.
        if (extra > 0 && e.IsSpace() && p.advance > 0) ++spacesBefore;
        // Right to left mirrors the place within the line: at px 0 with an advance of 10 in a line
        // of 100, the glyph starts at 90.
        const float x = s.rightToLeft ? lineX[li] + lineWidth - px - p.advance : lineX[li] + px;
        const LayoutLine& line = layout.lines[li];
        const float baseline = lineTop[li] - line.maxSize;
        const bool drawn = e.IsShown() && p.advance > 0;
        const int material = materialOf(e);
        m_Chars.push_back(UICharInfo{Vector2(x, lineTop[li]), p.advance, e.link, e.kind == TextElement::Kind::Character ? e.ch : 0,
                                     drawn ? static_cast<int>(m_Verts.size()) : -1, baseline, drawn, material});
        if (!drawn) continue;
        const float glyphTop = baseline + e.size;
        Rect uv = noUv;
        CharacterInfo ci;
        // If the lookup fails, or for a sprite, the quad is still emitted with the default uv
        // rectangle, so vertex indices and the visible count stay in step with the records.
        if (e.kind == TextElement::Kind::Character &&
            (e.font ? e.font : s.font)->GetCharacterInfo(e.ch, static_cast<int>(std::lround(e.size * static_cast<float>(pixelSize) / static_cast<float>(size))),
                                     e.style, ci))
            uv = ci.uv;
        const Color32 c(e.color);
        const Vector3 corners[4] = {{x, baseline, 0}, {x, glyphTop, 0}, {x + p.advance, glyphTop, 0}, {x + p.advance, baseline, 0}};
        const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
        for (int v = 0; v < 4; ++v) {
            ui::UIVertex vert;
            vert.position = corners[v];
            vert.color = c;
            vert.uv0 = Vector4(uvs[v].x, uvs[v].y, 0, 0);
            m_Verts.push_back(vert);
        }
        ++m_Visible;
    }
    // The end cursor: after the last shown character, on the last shown line.
    Vector2 cursor(xMin, top);
    if (!m_Chars.empty()) cursor = Vector2(m_Chars.back().cursorPos.x + m_Chars.back().charWidth, m_Chars.back().cursorPos.y);
    else if (shown > 0) cursor = Vector2(lineX[0], lineTop[0]);
    // The cursor adds one character record and four transparent vertices at a single point, even
    // for an empty text. Code that draws the glyphs has to leave out these last four vertices.
    m_Chars.push_back(UICharInfo{cursor, 0, -1, 0, -1, cursor.y});
    for (int v = 0; v < 4; ++v) {
        ui::UIVertex end;
        end.position = Vector3(cursor.x, cursor.y, 0);
        end.color = Color32(0, 0, 0, 0);
        m_Verts.push_back(end);
    }

    m_Valid = true;
    m_LastText = std::string(text);
    m_LastSettings = s;
    // Taken after the glyph requests and with m_Fonts filled, so rebuilds caused by this layout do
    // not make the next call lay out again.
    m_LastRebuild = RebuildStamp(s);
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& s) {
    if (!Valid(s, {})) return 0;
    const int size = EffectiveSize(s);
    // Best fit is not applied here, so settings that leave the size to the search can pass Valid
    // and still measure 0.
    if (size <= 0) return 0;
    const auto elements = ParseForSettings(DecodeUtf8(text), s, size);
    return TextLayout::Build(elements, *s.font, static_cast<float>(size), 0, s.lineSpacing).width * PixelScale(s);
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& s) {
    if (!Valid(s, {})) return 0;
    const int size = EffectiveSize(s);
    if (size <= 0) return 0;
    const auto elements = ParseForSettings(DecodeUtf8(text), s, size);
    // A text that parses to no elements, such as one made only of tags, has no height.
    if (elements.empty()) return 0;
    return TextLayout::Build(elements, *s.font, static_cast<float>(size), WrapWidth(s), s.lineSpacing).height * PixelScale(s);
}

}  // namespace engine::text
