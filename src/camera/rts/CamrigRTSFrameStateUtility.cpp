/*
 * Reports one frame's press state and position for a mouse button or a single touch.
 */
#include "camera/rts/CamrigRTSFrameStateUtility.h"

namespace Camrig::RTS {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;

FramePressState CamrigRTSFrameStateUtility::GetMouseFrameState(int button, engine::Vector2& position) {
    position = Input::mousePosition();
    return GetFrameState(Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button));
}

FramePressState CamrigRTSFrameStateUtility::GetTouchFrameState(int& fingerId, engine::Vector2& position, const TouchValidation* validate) {
    const std::vector<Touch>& touches = Input::touches();
    position = engine::Vector2::zero;
    // With no touches fingerId keeps its value, while position is already zero.
    if (touches.empty()) return NotChanged;
    const Touch* chosen = nullptr;
    for (const Touch& t : touches)
        if (t.fingerId == fingerId) {
            chosen = &t;
            break;
        }
    if (!chosen && validate && *validate)
        for (const Touch& t : touches)
            if ((*validate)(t)) {
                chosen = &t;
                break;
            }
    // Last resort after the followed finger and the first touch that validates, so validation is a
    // preference and not a filter.
    if (!chosen) chosen = &touches.front();
    // Written back so that a caller passing the same variable next frame keeps following this
    // finger.
    fingerId = chosen->fingerId;
    position = chosen->position;
    return GetFrameState(chosen->phase == TouchPhase::Began, chosen->phase == TouchPhase::Ended || chosen->phase == TouchPhase::Canceled);
}

}  // namespace Camrig::RTS
