#pragma once
// The one input state of the process. The host (or a test) writes touches, the mouse and the
// wheel between frames; every reader of a frame (the event system in Update, a camera rig in
// LateUpdate) sees the same values, and the player commits them once at the end of the frame:
// "down" and "up" flags and the wheel last one frame, ended touches retire, new and moved
// touches turn stationary. Main thread only.
#include <string_view>
#include <vector>

#include "engine/core/math/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType { Direct = 0, Indirect = 1, Stylus = 2 };
enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the last commit
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    int tapCount = 1;
    float pressure = 1.0f;
};

class Input {
public:
    static constexpr float kDefaultMouseSensitivity = 0.1f;  // axis units per pixel
    static constexpr float kWheelScale = 0.1f;

    // Readers. With touches simulating the mouse, the first touch is also the primary
    // (left) button at its position.
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();
    static bool touchSupported();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static Touch GetTouch(int index);  // a default touch outside 0..touchCount-1
    static const std::vector<Touch>& touches();
    // "Mouse X" and "Mouse Y": the pointer's movement this frame × sensitivity;
    // "Mouse ScrollWheel": the wheel's y × 0.1. An unknown name is logged once and reads 0.
    static float GetAxis(std::string_view name);
    static CursorLockMode cursorLockState();
    static bool simulateMouseWithTouches();
    static float mouseSensitivity();

    // Writers.
    static void SetMousePosition(const Vector2& p);
    static void SetMouseButton(int button, bool held);
    static void SetScrollDelta(const Vector2& d);
    static void SetMousePresent(bool v);
    static void SetTouchSupported(bool v);
    static void SetCursorLockState(CursorLockMode mode);
    static void SetSimulateMouseWithTouches(bool v);
    static void SetMouseSensitivity(float perPixel);
    static void BeginTouch(int fingerId, const Vector2& position, TouchType type = TouchType::Direct);
    static void MoveTouch(int fingerId, const Vector2& position);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);
    static void SetTouches(std::vector<Touch> touches);

    // The end of a frame (the player calls it); Reset restores a fresh state and the defaults.
    static void Commit();
    static void Reset();
};

}  // namespace engine
