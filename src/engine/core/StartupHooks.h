#pragma once
// Static functions that components and systems register to run once at application start,
// after the first scene has loaded. The host runs them; each is guarded, so one that throws
// is logged and the others still run.
#include <functional>
#include <string>

namespace engine {

class StartupHooks {
public:
    // A hook registered after the hooks ran waits for the next run (a new player).
    static void AfterFirstSceneLoad(std::string name, std::function<void()> hook);
    // Runs the registered hooks in registration order, once: later calls do nothing until Reset.
    static void RunAfterFirstSceneLoad();
    static bool ranAfterFirstSceneLoad();
    // Forgets that the hooks ran (a new run of the application, in tests); hooks stay registered.
    static void Reset();
};

}  // namespace engine
