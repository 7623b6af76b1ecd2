#pragma once
// The hand-off from any thread to the main thread: actions posted here run at the
// start of the next frame, in posting order, each guarded.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThread {
public:
    // Any thread.
    static void Post(std::function<void()> action);
    // True on the thread that created the player (or the first caller of MarkCurrent).
    static bool IsMainThread();
    static void MarkCurrent();
    // Main thread: runs what was posted before this call; actions posted meanwhile wait for the next call.
    static void Drain();
    // Drops everything queued (player shutdown).
    static void Clear();
};

}  // namespace engine
