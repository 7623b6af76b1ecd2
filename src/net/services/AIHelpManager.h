#pragma once
// The support-chat facade. It forwards to the registered support-chat system; while none is
// registered it is not initialised and does nothing. Header-only, like the crash-report facade.
#include <functional>

#include "framework/SystemFacade.h"

namespace Quorv::AIHelp {

class IAIHelpSystem {
public:
    using CountCallback = std::function<void(int)>;
    virtual ~IAIHelpSystem() = default;
    virtual bool isInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void StartUnreadMessageCountPolling(CountCallback callback) = 0;
};

class AIHelpManager {
public:
    static IAIHelpSystem* aiHelpSystem() { return s_System.Get(); }
    // Another system replaces the current one, which is disposed after the switch.
    static void set_aiHelpSystem(IAIHelpSystem* system) { s_System.Set(system); }
    static void Release(IAIHelpSystem* system) { s_System.Release(system); }

    static bool isInitialized() { return aiHelpSystem() && aiHelpSystem()->isInitialized(); }
    static void Initialize() {
        if (auto* s = aiHelpSystem()) s->Initialize();
    }
    static void StartUnreadMessageCountPolling(IAIHelpSystem::CountCallback callback) {
        if (auto* s = aiHelpSystem()) s->StartUnreadMessageCountPolling(std::move(callback));
    }

private:
    static inline CV::SystemFacade<IAIHelpSystem> s_System;
};

}  // namespace Quorv::AIHelp
