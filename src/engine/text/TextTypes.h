#pragma once
// The settings and results of text layout shared by the generator, the UI text and the
// text meshes.
#include <string>

#include "engine/core/math/Math.h"

namespace engine::text {

class Font;

// Numbered row by row from the upper left.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// x 0, 0.5, 1 for left, centre, right; y 1, 0.5, 0 for upper, middle, lower.
Vector2 TextAnchorPivot(TextAnchor anchor);

struct TextGenerationSettings {
    Font* font = nullptr;
    Color color = Color::white;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    float scaleFactor = 1.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool updateBounds = false;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    bool generateOutOfBounds = false;
    // Each line's glyphs placed from its right end leftwards (shaped right-to-left text).
    bool rightToLeft = false;
    // The text-mesh tag set (see RichTextStyle::textMeshTags).
    bool textMeshTags = false;
    // Space kept free inside the extents: left, top, right, bottom.
    Vector4 margin{0, 0, 0, 0};
    // Wrapped lines (all but a paragraph's last) spread their spaces to fill the width.
    bool justified = false;
};

// One laid-out character (tags removed): its cursor position and advance.
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth = 0;
    int link = -1;  // index into the generator's links
    char32_t character = 0;
    int vertexIndex = -1;  // first of its quad's four vertices; -1 when it draws nothing
    float baseLine = 0;
    bool isVisible = false;  // drew a quad (the next four of the generator's vertices)
    int materialIndex = 0;   // 0: the settings' font; k: the generator's fonts()[k - 1]
};

struct UILineInfo {
    int startCharIdx = 0;  // index into the characters
    int height = 0;
    float topY = 0;
    float leading = 0;
};

}  // namespace engine::text
