/*
 * Keeps the process's mouse, wheel and touch state and answers queries from it. Setters write into
 * one shared State at once; Commit then closes the frame by clearing the one-frame values,
 * dropping finished touches and making the current pointer position the base for the next
 * movement. While mouse simulation is on, the first touch overrides the mouse position and
 * movement and is combined with the state of button 0. Commit and Reset are registered with the
 * player during static initialisation.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {

namespace {

struct State {
    Vector2 mousePosition;
    Vector2 lastMousePosition;  // at the last commit: the base of the mouse axes
    Vector2 scrollDelta;
    bool mousePresent = true;
    bool touchSupported = true;
    // Indexed by button, 0 to 2. This is the lasting state; down and up mark changes since the
    // last commit, and both can be true at once.
    bool held[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    std::vector<Touch> touches;
    CursorLockMode lockState = CursorLockMode::None;
    bool simulateMouse = true;
    float sensitivity = Input::kDefaultMouseSensitivity;
    std::set<std::string, std::less<>> unknownAxes;
};

State& S() {
    static State s_State;
    return s_State;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }
// An ended or canceled touch stays listed until Commit, so readers in the same frame can still see
// the release.
bool Live(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// The touch that stands for the primary button, when touches simulate the mouse.
const Touch* PrimaryTouch() {
    const State& s = S();
    if (!s.simulateMouse || s.touches.empty()) return nullptr;
    // Retiring touches keeps the list's order, so once the first is gone the next in line becomes
    // the pointer. The address is valid only until the list changes.
    return &s.touches.front();
}

Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Vector2 PointerMovement() {
    if (const Touch* t = PrimaryTouch()) return t->deltaPosition;
    return S().mousePosition - S().lastMousePosition;
}

const bool s_Registered = [] {
    Player::AddFrameState(&Input::Commit, &Input::Reset);
    return true;
}();

}  // namespace

Vector2 Input::mousePosition() {
    if (const Touch* t = PrimaryTouch()) return t->position;
    return S().mousePosition;
}
Vector2 Input::mouseScrollDelta() { return S().scrollDelta; }
bool Input::mousePresent() { return S().mousePresent; }
bool Input::touchSupported() { return S().touchSupported; }

bool Input::GetMouseButton(int button) {
    if (!ValidButton(button)) return false;
    const Touch* t = button == 0 ? PrimaryTouch() : nullptr;
    return S().held[button] || (t && Live(*t));
}
bool Input::GetMouseButtonDown(int button) {
    if (!ValidButton(button)) return false;
    const Touch* t = button == 0 ? PrimaryTouch() : nullptr;
    return S().down[button] || (t && t->phase == TouchPhase::Began);
}
bool Input::GetMouseButtonUp(int button) {
    if (!ValidButton(button)) return false;
    const Touch* t = button == 0 ? PrimaryTouch() : nullptr;
    return S().up[button] || (t && !Live(*t));
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return S().touches[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return S().touches; }

float Input::GetAxis(std::string_view name) {
    // A pointer moved by 25 pixels reads 2.5 at the default sensitivity of 0.1.
    if (name == "Mouse X") return PointerMovement().x * S().sensitivity;
    if (name == "Mouse Y") return PointerMovement().y * S().sensitivity;
    if (name == "Mouse ScrollWheel") return S().scrollDelta.y * kWheelScale;
    // emplace reports whether the name is new, so polling an unknown axis every frame logs one
    // error. Reset clears the set, and the name can be logged again.
    if (S().unknownAxes.emplace(name).second) Debug::LogFormat(LogType::Error, "Input axis {0} is not set up; it reads 0.", name);
    return 0;
}

CursorLockMode Input::cursorLockState() { return S().lockState; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
float Input::mouseSensitivity() { return S().sensitivity; }

void Input::SetMousePosition(const Vector2& p) { S().mousePosition = p; }
void Input::SetMouseButton(int button, bool held) {
    State& s = S();
    // Setting the state a button already has raises no flag, so the host can report a held button
    // repeatedly.
    if (!ValidButton(button) || s.held[button] == held) return;
    s.held[button] = held;
    // A press and a release before the next commit both count.
    (held ? s.down : s.up)[button] = true;
}
void Input::SetScrollDelta(const Vector2& d) { S().scrollDelta = d; }
void Input::SetMousePresent(bool v) { S().mousePresent = v; }
void Input::SetTouchSupported(bool v) { S().touchSupported = v; }
void Input::SetCursorLockState(CursorLockMode mode) { S().lockState = mode; }
void Input::SetSimulateMouseWithTouches(bool v) { S().simulateMouse = v; }
void Input::SetMouseSensitivity(float perPixel) { S().sensitivity = std::isfinite(perPixel) ? perPixel : kDefaultMouseSensitivity; }

void Input::BeginTouch(int fingerId, const Vector2& position, TouchType type) {
    // A finger id already in the list reuses its entry and its place; the entry is then
    // overwritten whole, which clears old movement.
    Touch* t = FindTouch(fingerId);
    if (!t) {
        S().touches.push_back(Touch{});
        t = &S().touches.back();
    }
    *t = Touch{};
    t->fingerId = fingerId;
    t->position = position;
    t->type = type;
    t->phase = TouchPhase::Began;
}

void Input::MoveTouch(int fingerId, const Vector2& position) {
    Touch* t = FindTouch(fingerId);
    if (!t || !Live(*t)) return;
    // Several moves before a commit add up.
    t->deltaPosition += position - t->position;
    // Updated after the delta, which needs the old position: moving x from 10 to 13 and then to 18
    // leaves a delta of 8.
    t->position = position;
    // A new touch keeps Began until the commit, or GetMouseButtonDown would miss the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::EndTouch(int fingerId) {
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Ended;
}
void Input::CancelTouch(int fingerId) {
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Canceled;
}
void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

void Input::Commit() {
    State& s = S();
    // A simulated pointer stays where its touch was.
    if (const Touch* t = PrimaryTouch()) s.mousePosition = t->position;
    // Makes the mouse axes read zero until the next move. It must follow the copy of the touch's
    // position, and that copy must come before finished touches are erased, or the last position
    // of an ended touch would be lost.
    s.lastMousePosition = s.mousePosition;
    for (int i = 0; i < 3; ++i) s.down[i] = s.up[i] = false;
    s.scrollDelta = Vector2::zero;
    std::erase_if(s.touches, [](const Touch& t) { return !Live(t); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
