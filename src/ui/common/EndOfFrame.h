#pragma once
// Work that must wait until everything of the current frame has been drawn (screen captures,
// resolution changes). Actions posted during a frame run in its end-of-frame phase; actions
// posted from inside that phase run at the end of the next frame.
#include <functional>

#include "engine/core/Routine.h"

namespace CV::UISystem {

class EndOfFrame {
public:
    static void Post(std::function<void()> action);
    // A routine step: runs `action` at the end of this frame, then goes on at the next frame.
    static engine::Routine Run(std::function<void()> action);
    static void Clear();
};

}  // namespace CV::UISystem
