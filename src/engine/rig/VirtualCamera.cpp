#include "engine/rig/VirtualCamera.h"

#include <algorithm>

namespace engine::rig {

namespace {
std::vector<VirtualCamera*>& Live() {
    static std::vector<VirtualCamera*> s_Live;
    return s_Live;
}
std::uint64_t NextStamp() {
    static std::uint64_t s_Next = 0;
    return ++s_Next;
}
}  // namespace

void VirtualCamera::OnEnable() {
    m_QueueStamp = NextStamp();
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void VirtualCamera::OnDisable() {
    m_QueueStamp = 0;
    std::erase(Live(), this);
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    if (IsLive()) m_QueueStamp = NextStamp();
}

VirtualCamera* VirtualCamera::HighestPriorityLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Live()) {
        if (c->IsDestroying()) continue;
        if (!best || c->m_Priority > best->m_Priority || (c->m_Priority == best->m_Priority && c->m_QueueStamp > best->m_QueueStamp))
            best = c;
    }
    return best;
}

const std::vector<VirtualCamera*>& VirtualCamera::LiveCameras() { return Live(); }

}  // namespace engine::rig
