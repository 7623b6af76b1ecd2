#pragma once
// Base of the components of pooled object templates. When it leads an instance it calls
// OnActive (or OnInactive) of every part of its object in descending priority, then its own
// OnActiveChanged; the default of that hook switches the object on or off.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "startup/pool/PooledActive.h"

namespace Corvane::Addressable {

class PooledInstanceBehaviour : public engine::Behaviour, public IPooledActive, public IPooledInstanceActive {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.PooledInstanceBehaviour";
    const char* GetTypeName() const override { return kTypeName; }

    // Views lead with 100, Lua bindings with 10.
    int priority() const override { return 0; }
    void OnActive() override {}
    void OnInactive() override {}
    virtual void OnActiveChanged(bool active);

    void OnInstanceActiveChanged(bool active) final;
    void set_OnDestroy(PooledDestroyCallback callback) final { m_OnDestroy = std::move(callback); }

    // Highest priority first.
    static bool s_ActiveComparison(const IPooledActive* a, const IPooledActive* b);

protected:
    // Overrides call this first: an active instance destroyed from outside still leaves its pool.
    void OnDestroy() override;

private:
    struct Part {
        engine::ObjRef<engine::Component> component;
        IPooledActive* active = nullptr;
    };
    void CollectParts();

    PooledDestroyCallback m_OnDestroy;
    std::vector<Part> m_InstanceActives;
};

}  // namespace Corvane::Addressable
