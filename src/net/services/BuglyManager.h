#pragma once
// The crash-report facade. It forwards to the registered crash-report system and does nothing
// while none is registered. Header-only so that start-up code can call it without linking the
// online-services library.
#include <string>

#include "framework/SystemFacade.h"

namespace CV::Bugly {

class IBuglySystem {
public:
    virtual ~IBuglySystem() = default;
    virtual bool isInitialized() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetScene(int sceneId) = 0;
    virtual void SetUserData(const std::string& key, const std::string& value) = 0;
};

class BuglyManager {
public:
    // The key under which the installed content version goes with every crash report.
    static constexpr const char* RESOURCE_VERSION = "resversion";

    static IBuglySystem* buglySystem() { return s_System.Get(); }
    // Another system replaces the current one, which is disposed after the switch.
    static void set_buglySystem(IBuglySystem* system) { s_System.Set(system); }
    static void Release(IBuglySystem* system) { s_System.Release(system); }

    static bool IsInitialized() { return buglySystem() && buglySystem()->isInitialized(); }
    static void SetUserId(const std::string& userId) {
        if (auto* s = buglySystem()) s->SetUserId(userId);
    }
    static void SetScene(int sceneId) {
        if (auto* s = buglySystem()) s->SetScene(sceneId);
    }
    static void SetUserData(const std::string& key, const std::string& value) {
        if (auto* s = buglySystem()) s->SetUserData(key, value);
    }

private:
    static inline SystemFacade<IBuglySystem> s_System;
};

}  // namespace CV::Bugly
