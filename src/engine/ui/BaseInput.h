#pragma once
// The input source of the input modules: a view of the process's input state
// (engine::Input), which the player commits at the end of each frame. A module may be
// given a subclass that answers otherwise.
#include "engine/input/Input.h"

namespace engine::ui {

class BaseInput {
public:
    virtual ~BaseInput() = default;

    virtual Vector2 mousePosition() const { return Input::mousePosition(); }
    virtual Vector2 mouseScrollDelta() const { return Input::mouseScrollDelta(); }
    virtual bool mousePresent() const { return Input::mousePresent(); }
    virtual bool touchSupported() const { return Input::touchSupported(); }
    virtual bool GetMouseButton(int button) const { return Input::GetMouseButton(button); }
    virtual bool GetMouseButtonDown(int button) const { return Input::GetMouseButtonDown(button); }
    virtual bool GetMouseButtonUp(int button) const { return Input::GetMouseButtonUp(button); }
    virtual int touchCount() const { return Input::touchCount(); }
    virtual Touch GetTouch(int index) const { return Input::GetTouch(index); }
    virtual float GetAxis(std::string_view name) const { return Input::GetAxis(name); }
    virtual CursorLockMode cursorLockState() const { return Input::cursorLockState(); }
};

}  // namespace engine::ui
