/*
 * Holds the mouse button and touch state that is gathered during a frame and read by polling. The
 * setters and touch methods record changes as they arrive, and the getters answer from that
 * record. Commit closes the frame, so it has to run after the readers are done: it clears the down
 * and up flags and the scroll, and drops finished touches.
 */
#include "engine/ui/BaseInput.h"

#include <algorithm>

namespace engine::ui {

namespace {
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool BaseInput::GetMouseButton(int button) const { return ValidButton(button) && m_Held[button]; }
bool BaseInput::GetMouseButtonDown(int button) const { return ValidButton(button) && m_Down[button]; }
bool BaseInput::GetMouseButtonUp(int button) const { return ValidButton(button) && m_Up[button]; }

Touch BaseInput::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{};
    return m_Touches[static_cast<std::size_t>(index)];
}

void BaseInput::SetMouseButton(int button, bool held) {
    // Repeating the current state raises no second down or up flag.
    if (!ValidButton(button) || m_Held[button] == held) return;
    m_Held[button] = held;
    // A press and a release before the next processing both count.
    (held ? m_Down : m_Up)[button] = true;
}

Touch* BaseInput::FindTouch(int fingerId) {
    for (Touch& t : m_Touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void BaseInput::BeginTouch(int fingerId, const Vector2& position) {
    // A finger id already in the list has its record restarted, so an id appears once at most.
    Touch* t = FindTouch(fingerId);
    if (!t) {
        m_Touches.push_back(Touch{});
        t = &m_Touches.back();
    }
    *t = Touch{};
    t->fingerId = fingerId;
    t->position = position;
    t->phase = TouchPhase::Began;
}

void BaseInput::MoveTouch(int fingerId, const Vector2& position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition = position - t->position;
    t->position = position;
    // A touch that begins and moves within one frame still reads as Began, so the reader does not
    // miss the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void BaseInput::EndTouch(int fingerId) {
    // The record stays in the list so that the end can be read; Commit removes it.
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Ended;
}

void BaseInput::CancelTouch(int fingerId) {
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Canceled;
}

void BaseInput::Commit() {
    for (int i = 0; i < 3; ++i) m_Down[i] = m_Up[i] = false;
    m_ScrollDelta = Vector2::zero;
    // Finished touches go first, because the loop below would turn them into stationary ones.
    std::erase_if(m_Touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : m_Touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
}

}  // namespace engine::ui
