#pragma once
// The provider's per-frame driver and the holder under which idle instances wait. Its object
// survives scene changes; destroying it flushes once and takes the idle instances with it.
#include <vector>

#include "engine/core/Behaviour.h"

namespace Corvane::Addressable {

class PooledInstanceProvider;

class PooledInstanceProviderBehaviour final : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.PooledInstanceProviderBehaviour";
    const char* GetTypeName() const override { return kTypeName; }

    ~PooledInstanceProviderBehaviour() override;

    // Null detaches the driver from a provider that goes away.
    void Init(PooledInstanceProvider* provider);
    PooledInstanceProvider* provider() const { return m_Provider; }

    // Every driver's provider destroys one idle instance of each of its pools now (after a
    // content update).
    static void Flush();
    void FlushInternal();

    static const std::vector<PooledInstanceProviderBehaviour*>& AllBehaviours() { return s_AllBehaviours; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static inline std::vector<PooledInstanceProviderBehaviour*> s_AllBehaviours;
    PooledInstanceProvider* m_Provider = nullptr;
    bool m_Listed = false;
};

}  // namespace Corvane::Addressable
