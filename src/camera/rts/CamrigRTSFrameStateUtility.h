#pragma once
// The strategy camera's input vocabulary: per-frame press states of a pointer, the input
// kinds, and the provider interfaces that may veto panning and orbiting.
#include <functional>

#include "engine/core/math/Math.h"
#include "engine/input/Input.h"

namespace Camrig::RTS {

enum class CamrigInputType { None = 0, Legacy = 1, New = 2 };

struct CamrigRTSFrameStateUtility {
    // Flags: a press and its release in one frame give both.
    enum FramePressState : int { NotChanged = 0, Pressed = 1, Released = 2 };
    using TouchValidation = std::function<bool(const engine::Touch&)>;

    static FramePressState GetFrameState(bool pressed, bool released) {
        return static_cast<FramePressState>((pressed ? Pressed : 0) | (released ? Released : 0));
    }
    static bool Has(FramePressState state, FramePressState flag) { return (state & flag) != 0; }
    static FramePressState GetMouseFrameState(int button, engine::Vector2& position);
    // The touch with that finger id, else the first that validates, else the first; the
    // finger id and position are written back.
    static FramePressState GetTouchFrameState(int& fingerId, engine::Vector2& position, const TouchValidation* validate);
};

using FramePressState = CamrigRTSFrameStateUtility::FramePressState;

class ICamrigRTSMovableProvider {
public:
    virtual ~ICamrigRTSMovableProvider() = default;
    virtual bool IsMovable(FramePressState state, engine::Vector2 position) = 0;
    virtual void SetClicked(bool clicked) = 0;
};

class ICamrigRTSRollableProvider {
public:
    virtual ~ICamrigRTSRollableProvider() = default;
    virtual bool IsRollable(FramePressState state) = 0;
};

// Marks an outside axis provider as one that moves the look point.
class IMoveInputAxisProvider {
public:
    virtual ~IMoveInputAxisProvider() = default;
};

}  // namespace Camrig::RTS
