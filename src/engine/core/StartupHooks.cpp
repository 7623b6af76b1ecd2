/*
 * Collects named callbacks and runs them in one guarded pass, with a flag that blocks further
 * passes until Reset.
 */
#include "engine/core/StartupHooks.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"

namespace engine {

namespace {
struct Hook {
    std::string name;
    std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> s_Hooks;
    return s_Hooks;
}
bool s_Ran = false;
}  // namespace

void StartupHooks::AfterFirstSceneLoad(std::string name, std::function<void()> hook) {
    if (!hook) return;
    for (const Hook& h : Hooks())
        if (h.name == name) return;  // registering the same hook twice runs it once
    Hooks().push_back({std::move(name), std::move(hook)});
}

void StartupHooks::RunAfterFirstSceneLoad() {
    if (s_Ran) return;
    // Set before the hooks run, so a hook that calls this method again returns at once.
    s_Ran = true;
    // A copy, so a hook may register another without invalidating the loop.
    const std::vector<Hook> hooks = Hooks();
    for (const Hook& h : hooks)
        if (!Guarded(h.fn)) Debug::LogFormat(LogType::Error, "start-up hook {0} failed", h.name);
}

bool StartupHooks::ranAfterFirstSceneLoad() { return s_Ran; }

void StartupHooks::Reset() { s_Ran = false; }

}  // namespace engine
