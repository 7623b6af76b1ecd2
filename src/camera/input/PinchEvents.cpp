/*
 * Picks the two touches that form a pinch and derives the pair's position and state from them.
 * Prepare needs the frame's touches already collected, and its result stays the pair until a
 * finger leaves.
 */
#include "camera/input/PinchEvents.h"

#include <algorithm>

namespace CV {

using engine::Vector2;

namespace {
Vector2 Mid(const TouchEventData* a, const TouchEventData* b, Vector2 TouchEventData::*field) {
    if (a && b) return (a->*field + b->*field) * 0.5f;
    if (a) return a->*field;
    if (b) return b->*field;
    return Vector2::zero;
}
}  // namespace

Vector2 PinchEventData::position() const { return Mid(pinchStart.get(), pinchEnd.get(), &TouchEventData::position); }
Vector2 PinchEventData::pressPosition() const { return Mid(pinchStart.get(), pinchEnd.get(), &TouchEventData::pressPosition); }

bool PinchEventData::pinching() const { return pinchStart && pinchEnd && pinchStart->pinching && pinchEnd->pinching; }

void PinchEventData::set_pinching(bool value) {
    if (pinchStart) pinchStart->pinching = value;
    if (pinchEnd) pinchEnd->pinching = value;
    // Seeds the finger offset so that the first move has a value to copy into lastPinchDelta:
    // fingers at (100, 100) and (300, 100) give (200, 0).
    if (value && pinchStart && pinchEnd) pinchDelta = pinchEnd->position - pinchStart->position;
}

bool PinchEventData::Prepare() {
    if (pinching()) return false;
    bool cleared = false;
    if (pinchStart || pinchEnd) {
        auto present = [this](const std::shared_ptr<TouchEventData>& t) {
            return std::find(touches.begin(), touches.end(), t) != touches.end();
        };
        if (pinchStart && !present(pinchStart)) {
            pinchStart.reset();
            cleared = true;
        }
        if (pinchEnd && !present(pinchEnd)) {
            pinchEnd.reset();
            cleared = true;
        }
        if (pinchStart && pinchEnd) return false;
        // With a finger missing the shared target goes too, which stops pinch events until a new
        // pair forms.
        pointerPinch.Reset();
    }
    if (touches.size() < 2) return cleared;
    // Pairs are tried in list order, for three touches (0, 1), (0, 2), (1, 2).
    for (std::size_t i = 0; i + 1 < touches.size(); ++i)
        for (std::size_t j = i + 1; j < touches.size(); ++j)
            if (touches[i]->pointerPinch.Get() == touches[j]->pointerPinch.Get()) {
                pinchStart = touches[i];
                pinchEnd = touches[j];
                pointerPinch = touches[i]->pointerPinch;
                return true;
            }
    return cleared;
}

}  // namespace CV
