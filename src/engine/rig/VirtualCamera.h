#pragma once
// A virtual camera: a pose the brain hands the output camera to. Live cameras (active and
// enabled) form one queue: the highest priority wins, and among equal priorities the one
// most recently enabled or moved to the top of its priority group.
#include <cstdint>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace engine::rig {

class VirtualCamera : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.rig.VirtualCamera")

    int priority() const { return m_Priority; }
    void set_priority(int priority) { m_Priority = priority; }
    // Wins over the other live cameras of the same priority.
    void MoveToTopOfPrioritySubqueue();
    bool IsLive() const { return m_QueueStamp != 0; }

    // The live camera that wins the queue, or null.
    static VirtualCamera* HighestPriorityLive();
    static const std::vector<VirtualCamera*>& LiveCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_Priority = 10;
    std::uint64_t m_QueueStamp = 0;
};

}  // namespace engine::rig
