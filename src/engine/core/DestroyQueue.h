#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Objects whose destruction waits for the end of the frame.
class DestroyQueue {
public:
    static void Enqueue(Object* object);
    static void DestroyNow(Object* object);
    // End of frame: destroys everything queued, including what those destructions queue.
    static void Flush();
    static bool Empty();
};

}  // namespace engine
