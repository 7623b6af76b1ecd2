#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// Enabled, active behaviours in the order they were enabled: the frame loop walks it.
class BehaviourList {
public:
    static void Add(Behaviour* behaviour);
    static void Remove(Behaviour* behaviour);
    // Start for behaviours enabled since the last call, then the callback for every started one.
    static void RunStarts();
    static void ForEachStarted(void (*call)(Behaviour*));
    static std::size_t Count();
    static void Clear();

    static void CallUpdate(Behaviour* b) { b->Update(); }
    static void CallLateUpdate(Behaviour* b) { b->LateUpdate(); }
    static void CallFixedUpdate(Behaviour* b) { b->FixedUpdate(); }
    static void CallOnGUI(Behaviour* b) { b->OnGUI(); }
    static void CallQuit(Behaviour* b) { b->OnApplicationQuit(); }
    static void ForEachFocus(bool value);
    static void ForEachPause(bool value);
    static void ForEachQuit();

private:
    static void Compact();
};

}  // namespace engine
