#pragma once
// The support-chat facade. It forwards to the registered support-chat system; while none is
// registered it is not initialised and does nothing. Header-only, like the crash-report facade.
namespace Quorv::AIHelp {

class IAIHelpSystem {
public:
    virtual ~IAIHelpSystem() = default;
    virtual bool isInitialized() const = 0;
    virtual void Initialize() = 0;
};

class AIHelpManager {
public:
    static IAIHelpSystem* aiHelpSystem() { return s_System; }
    static void set_aiHelpSystem(IAIHelpSystem* system) { s_System = system; }

    static bool isInitialized() { return s_System && s_System->isInitialized(); }
    static void Initialize() {
        if (s_System) s_System->Initialize();
    }

private:
    static inline IAIHelpSystem* s_System = nullptr;
};

}  // namespace Quorv::AIHelp
