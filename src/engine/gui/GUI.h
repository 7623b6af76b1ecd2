#pragma once
// The immediate-mode GUI: OnGUI callbacks draw labels through GUI::Label; nothing is
// rasterised, the calls are recorded in a draw list that tests read.
#include <string>
#include <vector>

#include "engine/core/math/Math.h"

namespace engine::gui {

enum class EventType { Layout = 8, Repaint = 7 };

struct GUIContent {
    std::string text;
};

class GUIStyle {
public:
    int fontSize = 0;  // 0: the default size
    bool richText = true;
    static constexpr int kDefaultFontSize = 13;
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    // Deterministic measure: each character advances half the font size, each line is
    // 1.2 font sizes high; rich-text tags take no room.
    Vector2 CalcSize(const GUIContent& content) const;
};

struct DrawCommand {
    Rect position;     // as given, before the matrix
    Matrix4x4 matrix;  // GUI::matrix at the time of the call
    std::string text;
    int fontSize;
    Rect screenRect() const;  // position under the matrix
};

class GUI {
public:
    static Matrix4x4 matrix;
    static void Label(const Rect& position, const std::string& text, const GUIStyle& style);
    // The labels drawn in the current frame.
    static const std::vector<DrawCommand>& drawList();
    static EventType currentEvent();
    static void Reset();
};

// Strips <tag> and </tag> markup of rich text.
std::string StripRichText(const std::string& text);

}  // namespace engine::gui

namespace engine::gui {

// The engine's splash screen; the host has no display, so it counts what was asked of it.
class SplashScreen {
public:
    static void Begin() { ++s_Begun; }
    static void Draw() { ++s_Drawn; }
    static int begun() { return s_Begun; }
    static int drawn() { return s_Drawn; }

private:
    static inline int s_Begun = 0;
    static inline int s_Drawn = 0;
};

}  // namespace engine::gui
