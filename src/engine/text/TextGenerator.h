#pragma once
// Lays a string out with a font inside the extents of its settings: rich-text tags, best
// fit, wrapping, truncation and alignment. It emits four vertices per shown glyph (bottom
// left, top left, top right, bottom right; positions relative to the pivot of the extents)
// and one empty quad after them at the end cursor. A missing font, a size of 0 or below or
// extents that are not finite give an empty layout (no vertices, lines or characters).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/UIVertex.h"

namespace engine::text {

class TextGenerator {
public:
    TextGenerator() = default;
    explicit TextGenerator(int initialCapacity);

    // False for an empty layout (logged with context when one is given).
    bool Populate(std::string_view text, const TextGenerationSettings& settings, std::string_view context = {});
    bool PopulateWithErrors(std::string_view text, const TextGenerationSettings& settings, std::string_view context) {
        return Populate(text, settings, context);
    }
    // The width of the text without wrapping, and its height wrapped at the extents' width,
    // in pixels (layout units times the settings' scale factor).
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);
    // Forgets the last result, so the next Populate lays out again.
    void Invalidate();
    // Rises with every new layout (a Populate that kept the last result leaves it).
    int generation() const { return m_Generation; }

    const std::vector<ui::UIVertex>& verts() const { return m_Verts; }
    int vertexCount() const { return static_cast<int>(m_Verts.size()); }
    const std::vector<UILineInfo>& lines() const { return m_Lines; }
    int lineCount() const { return static_cast<int>(m_Lines.size()); }
    const std::vector<UICharInfo>& characters() const { return m_Chars; }
    int characterCount() const { return static_cast<int>(m_Chars.size()); }
    int characterCountVisible() const { return m_Visible; }
    // The ids of the <link> tags (text-mesh tags), in opening order.
    const std::vector<std::string>& links() const { return m_Links; }
    // The fonts other than the settings' that <font> tags drew with, in first-use order.
    std::vector<Font*> fonts() const;
    int fontSizeUsedForBestFit() const { return m_SizeUsed; }
    // The laid-out block (shown lines), relative to the pivot.
    Rect rectExtents() const { return m_Extents; }

    // The size a layout uses: the settings' for a dynamic font, the font's own otherwise;
    // 0 when there is no font.
    static int EffectiveSize(const TextGenerationSettings& settings);

private:
    bool Valid(const TextGenerationSettings& settings, std::string_view context) const;
    int RebuildStamp(const TextGenerationSettings& settings) const;
    int BestFitSize(const std::u32string& text, const TextGenerationSettings& settings) const;

    std::vector<ui::UIVertex> m_Verts;
    std::vector<UILineInfo> m_Lines;
    std::vector<UICharInfo> m_Chars;
    std::vector<std::string> m_Links;
    std::vector<ObjRef<Font>> m_Fonts;
    int m_Visible = 0;
    int m_SizeUsed = 0;
    Rect m_Extents;
    bool m_Valid = false;
    std::string m_LastText;
    TextGenerationSettings m_LastSettings;
    int m_LastRebuild = -1;
    int m_Generation = 0;
};

// Parses and lays out with the settings' font, size, style, colour and spacing.
std::vector<TextElement> ParseForSettings(std::u32string_view text, const TextGenerationSettings& settings, int size,
                                         std::vector<std::string>* links = nullptr);

}  // namespace engine::text
