#pragma once
// Plays animations of a skeleton on numbered tracks. Each track holds one entry; an entry
// completes every time its animation reaches its end (once for a non-looping one), and the
// state raises Complete for every entry that completes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

class TrackEntry {
public:
    TrackEntry(int trackIndex, SkeletonAnimation animation, bool loop)
        : m_TrackIndex(trackIndex), m_Animation(std::move(animation)), m_Loop(loop) {}

    int trackIndex() const { return m_TrackIndex; }
    const std::string& animationName() const { return m_Animation.name; }
    float duration() const { return m_Animation.duration; }
    bool loop() const { return m_Loop; }
    float trackTime() const { return m_Time; }
    bool isComplete() const { return m_Completions > 0; }

    // Raised at each end of the animation while the entry plays.
    engine::Event<TrackEntry&> Complete;

private:
    friend class AnimationState;
    // Advances; the number of ends passed.
    int Advance(float dt);

    int m_TrackIndex;
    SkeletonAnimation m_Animation;
    bool m_Loop;
    float m_Time = 0.0f;
    int m_Completions = 0;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : m_Data(std::move(data)) {}

    // Replaces what the track plays. Null (and logged) for a negative track or an unknown name.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    void ClearTracks() { m_Tracks.clear(); }

    void Update(float dt);

    engine::Event<TrackEntry&> Complete;

private:
    static constexpr int kMaxTracks = 64;
    std::shared_ptr<const SkeletonData> m_Data;
    std::vector<std::shared_ptr<TrackEntry>> m_Tracks;
};

}  // namespace engine::skeleton
