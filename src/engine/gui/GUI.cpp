/*
 * Records labels per frame instead of drawing them, and measures text by a fixed rule. Label and
 * drawList both go through SyncFrame, which empties the shared list the first time it runs in a
 * new frame. Each command keeps its own copy of the matrix, so its screen rectangle can be worked
 * out after GUI::matrix has changed.
 */
#include "engine/gui/GUI.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine::gui {

Matrix4x4 GUI::matrix = Matrix4x4::identity;

namespace {
std::vector<DrawCommand> s_DrawList;
EventType s_Event = EventType::Repaint;
std::int64_t s_Frame = -1;

// The list holds the current frame's calls only.
void SyncFrame() {
    if (s_Frame != Time::frameCount()) {
        s_DrawList.clear();
        s_Frame = Time::frameCount();
    }
}
}  // namespace

std::string StripRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            // A '<' with no '>' after it is kept as text: "a<b>c" gives "ac", while "a<b" stays
            // whole.
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    std::string plain = richText ? StripRichText(content.text) : content.text;
    std::size_t longest = 0, current = 0, lines = 1;
    for (char c : plain) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes do not start a new character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++current;
        longest = std::max(longest, current);
    }
    // At the default size 13, a line of 2 characters followed by one of 3 measures 19.5 wide and
    // 31.2 high. Empty text still counts as one line.
    float size = static_cast<float>(effectiveFontSize());
    return Vector2(static_cast<float>(longest) * size * 0.5f, static_cast<float>(lines) * size * 1.2f);
}

// Maps two opposite corners through the recorded matrix, not the current GUI::matrix, and drops
// their depth.
Rect DrawCommand::screenRect() const {
    Vector3 a = matrix.MultiplyPoint3x4(Vector3(position.x(), position.y(), 0));
    Vector3 b = matrix.MultiplyPoint3x4(Vector3(position.xMax(), position.yMax(), 0));
    return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

void GUI::Label(const Rect& position, const std::string& text, const GUIStyle& style) {
    if (s_Event != EventType::Repaint) return;
    SyncFrame();
    s_DrawList.push_back({position, matrix, text, style.effectiveFontSize()});
}

const std::vector<DrawCommand>& GUI::drawList() {
    // Without this, a frame that drew no labels would return an earlier frame's.
    SyncFrame();
    return s_DrawList;
}
EventType GUI::currentEvent() { return s_Event; }

void GUI::Reset() {
    s_DrawList.clear();
    s_Frame = -1;
    matrix = Matrix4x4::identity;
    s_Event = EventType::Repaint;
}

}  // namespace engine::gui
