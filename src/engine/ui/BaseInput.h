#pragma once
// The input source of the input modules. It holds the state that the platform (or a test)
// writes: pointer position, held buttons, wheel and touches. "Down" and "up" are the changes
// written since the last Commit, which the event system makes after each frame's processing;
// Commit also retires ended touches and turns new and moved ones stationary.
#include <vector>

#include "engine/core/math/Math.h"

namespace engine::ui {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    int tapCount = 1;
    float pressure = 1.0f;
};

class BaseInput {
public:
    virtual ~BaseInput() = default;

    virtual Vector2 mousePosition() const { return m_MousePosition; }
    virtual Vector2 mouseScrollDelta() const { return m_ScrollDelta; }
    virtual bool mousePresent() const { return m_MousePresent; }
    virtual bool touchSupported() const { return true; }
    virtual bool GetMouseButton(int button) const;
    virtual bool GetMouseButtonDown(int button) const;
    virtual bool GetMouseButtonUp(int button) const;
    virtual int touchCount() const { return static_cast<int>(m_Touches.size()); }
    virtual Touch GetTouch(int index) const;

    // Writers.
    void SetMousePosition(const Vector2& p) { m_MousePosition = p; }
    void SetMouseButton(int button, bool held);
    void SetScrollDelta(const Vector2& d) { m_ScrollDelta = d; }
    void SetMousePresent(bool v) { m_MousePresent = v; }
    void BeginTouch(int fingerId, const Vector2& position);
    void MoveTouch(int fingerId, const Vector2& position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    void SetTouches(std::vector<Touch> touches) { m_Touches = std::move(touches); }

    // End of a processed frame: the current buttons become the previous ones.
    virtual void Commit();

private:
    Touch* FindTouch(int fingerId);
    Vector2 m_MousePosition;
    Vector2 m_ScrollDelta;
    bool m_MousePresent = true;
    bool m_Held[3] = {false, false, false};
    bool m_Down[3] = {false, false, false};
    bool m_Up[3] = {false, false, false};
    std::vector<Touch> m_Touches;
};

}  // namespace engine::ui
