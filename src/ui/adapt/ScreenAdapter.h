#pragma once
// Watches the screen size and tells its listeners the width-to-height ratio: when the size
// changes, on ForceUpdate, and at once to each new listener. One adapter per application,
// made on demand and kept across scene changes.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"

namespace CV::UISystem {

class ScreenAdapter final : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.ScreenAdapter")
    using Listener = engine::Delegate<void(float)>;

    // Creates the adapter if needed, adds the listener and calls it at once with the ratio.
    static void AddOnScreenChanged(Listener listener);
    static bool RemoveOnScreenChanged(const Listener& listener);

    static float ScreenRatio() { return s_ScreenRatio; }
    // Stores the ratio and calls every listener with it, changed or not.
    static void set_ScreenRatio(float ratio);

    // Measures and broadcasts again when an adapter exists.
    static void ForceUpdate();
    static void Init();
    static ScreenAdapter* Instance() { return s_Instance.Get(); }
    static std::size_t ListenerCount() { return s_OnScreenChanged.size(); }
    // Forgets listeners and the last ratio (teardown, tests).
    static void Reset();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Measure();

    int m_Width = 0;
    int m_Height = 0;

    static inline float s_ScreenRatio = 0;
    static inline std::vector<Listener> s_OnScreenChanged;
    static inline engine::ObjRef<ScreenAdapter> s_Instance;
};

}  // namespace CV::UISystem
