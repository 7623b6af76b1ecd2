#pragma once
// The crash-report facade. It forwards to the registered crash-report system and does nothing
// while none is registered. Header-only so that start-up code can call it without linking the
// online-services library.
#include <string>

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

    static IBuglySystem* buglySystem() { return s_System; }
    // The system stays owned by the framework; the facade only points at it.
    static void set_buglySystem(IBuglySystem* system) { s_System = system; }

    static bool IsInitialized() { return s_System && s_System->isInitialized(); }
    static void SetUserId(const std::string& userId) {
        if (s_System) s_System->SetUserId(userId);
    }
    static void SetScene(int sceneId) {
        if (s_System) s_System->SetScene(sceneId);
    }
    static void SetUserData(const std::string& key, const std::string& value) {
        if (s_System) s_System->SetUserData(key, value);
    }

private:
    static inline IBuglySystem* s_System = nullptr;
};

}  // namespace CV::Bugly
