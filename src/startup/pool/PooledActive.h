#pragma once
// How the parts of a pooled instance hear that it is handed out or taken back. The pool talks
// only to the leading part (the highest-priority IPooledInstanceActive on the instance's root
// object); that part walks every IPooledActive of the object, highest priority first.
#include <functional>

namespace engine {
class GameObject;
}

namespace Corvane::Addressable {

using PooledDestroyCallback = std::function<void(engine::GameObject*)>;

class IPooledActive {
public:
    virtual ~IPooledActive() = default;
    virtual int priority() const = 0;
    virtual void OnActive() = 0;
    virtual void OnInactive() = 0;
};

class IPooledInstanceActive {
public:
    virtual ~IPooledInstanceActive() = default;
    // The leading part's walk. Named apart from PooledInstanceBehaviour::OnActiveChanged, the
    // hook that views override, since C++ cannot keep two members of one signature apart.
    virtual void OnInstanceActiveChanged(bool active) = 0;
    // Set by the pool while the instance is active: the part calls it when it is destroyed.
    virtual void set_OnDestroy(PooledDestroyCallback callback) = 0;
};

// Priority read through IPooledActive; a part without it counts as 0.
int PriorityOf(const IPooledInstanceActive* part);

}  // namespace Corvane::Addressable
