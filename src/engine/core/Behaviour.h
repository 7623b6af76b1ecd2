#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Routine;
class RoutineHandle;

// A component with an enabled switch and the per-frame callbacks of the frame loop.
class Behaviour : public Component {
public:
    bool enabled() const { return m_Enabled; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the routine to its first suspension now; it belongs to this behaviour and ends with it.
    RoutineHandle StartCoroutine(Routine routine);
    void StopAllCoroutines();

    const char* GetTypeName() const override { return "engine.Behaviour"; }

    // Whatever writes a component's fields by animation calls this after writing them, so the
    // component can refresh what depends on those fields.
    virtual void OnDidApplyAnimationProperties() {}
    // The hook of every behaviour on the object (a throwing one is logged, the others still run).
    static void SendDidApplyAnimationProperties(GameObject* go);

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}
    virtual void OnApplicationQuit() {}

    void OnAttached() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnComponentDestroy() override;

private:
    friend class Player;
    friend class BehaviourList;
    void RefreshEnabledState();

    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false;
    int m_ListIndex = -1;
};

}  // namespace engine
