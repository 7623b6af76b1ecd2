/*
 * Advances the entries on numbered tracks and reports each end they pass. SetAnimation puts a
 * fresh entry, with its own copy of the animation, on a track; Update moves the entries on and
 * raises Complete on the entry first, then on the state.
 */
#include "engine/skeleton/AnimationState.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace engine::skeleton {

int TrackEntry::Advance(float dt) {
    if (dt <= 0.0f) return 0;
    const float before = m_Time;
    m_Time += dt;
    if (!m_Loop) {
        // A non-looping entry completes once, though its time keeps growing afterwards.
        if (m_Completions > 0 || m_Time < m_Animation.duration) return 0;
        m_Completions = 1;
        return 1;
    }
    // A looping animation without length would divide by zero below, so it counts one end per
    // step.
    if (m_Animation.duration <= 0.0f) {
        ++m_Completions;
        return 1;
    }
    // With duration 1, going from 0.75 to 2.25 passes floor(2.25) - floor(0.75) = 2 ends.
    const int ends = static_cast<int>(std::floor(m_Time / m_Animation.duration)) -
                     static_cast<int>(std::floor(before / m_Animation.duration));
    m_Completions += ends;
    return ends;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const std::string& name, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        Debug::LogFormat(LogType::Error, "Animation track {0} is out of range.", trackIndex);
        return nullptr;
    }
    const SkeletonAnimation* animation = m_Data ? m_Data->FindAnimation(name) : nullptr;
    if (!animation) {
        Debug::LogFormat(LogType::Error, "Animation not found: {0}", name);
        return nullptr;
    }
    // Tracks skipped over by the resize stay null, which Update and GetCurrent allow for.
    if (static_cast<int>(m_Tracks.size()) <= trackIndex) m_Tracks.resize(static_cast<std::size_t>(trackIndex) + 1);
    auto entry = std::make_shared<TrackEntry>(trackIndex, *animation, loop);
    m_Tracks[static_cast<std::size_t>(trackIndex)] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(m_Tracks.size())) return nullptr;
    return m_Tracks[static_cast<std::size_t>(trackIndex)];
}

void AnimationState::Update(float dt) {
    // A handler may set another animation: walk the entries as they were.
    std::vector<std::shared_ptr<TrackEntry>> tracks = m_Tracks;
    // A replaced entry still raises its remaining ends; its successor first advances at the next
    // Update.
    for (const auto& entry : tracks) {
        if (!entry) continue;
        for (int ends = entry->Advance(dt); ends > 0; --ends) {
            entry->Complete.Invoke(*entry);
            Complete.Invoke(*entry);
        }
    }
}

}  // namespace engine::skeleton
