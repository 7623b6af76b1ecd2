/*
 * Plays clips of timed frames through a small state machine whose output goes to the virtual
 * UpdateAsset. Play finds a clip by name in a cache built from the clip list, PlayClip resets the
 * clock and shows the starting frame, and Update then moves the clock through Advance. Each step
 * places the frame first and fires the due events after it. Stop clears the current clip and then
 * raises the end event. The cache has to be rebuilt after a change to the clip list, or Play works
 * from old names.
 */
#pragma once
// Flip-book animation: a clip is a list of frames (a sprite or a mesh shown for its own
// duration) plus timed events; a player component advances a clock once per frame and puts
// the frame of the current time on its target.
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace CV::Animations {

// The payload handed to OnEventFire listeners; the event's time is not part of it.
struct EventParams {
    float floatValue = 0;
    int intValue = 0;
    std::string stringValue;
    engine::ObjRef<engine::Object> objectValue;
};

// An event at a time measured from the clip's start, in the same unit as the frame durations.
struct EventFrame {
    float time = 0;
    EventParams parameters;
};

template <typename TAsset>
struct AssetFrame {
    // May be empty; the frame still takes up its duration and the player passes null to
    // UpdateAsset.
    engine::ObjRef<TAsset> asset;
    float duration = 0;
};

// A clip over frame assets of type TAsset.
template <typename TAsset>
class AnimationClipBase : public engine::Object {
public:
    static constexpr float DEFAULT_DURATION = 0.083f;

    bool LoopTime() const { return m_LoopTime; }
    void set_LoopTime(bool v) { m_LoopTime = v; }
    const std::vector<AssetFrame<TAsset>>& Assets() const { return m_AssetFrames; }
    void set_Assets(std::vector<AssetFrame<TAsset>> frames) { m_AssetFrames = std::move(frames); }
    const std::vector<EventFrame>& Events() const { return m_EventFrames; }
    void set_Events(std::vector<EventFrame> events) { m_EventFrames = std::move(events); }

    // The larger of the frames' total duration and the latest event time.
    float Length() const {
        // Frames of 0.25 and 0.25 with an event at 0.75 give 0.75, and the last frame is held for
        // the remaining 0.25.
        float frames = 0, events = 0;
        for (const auto& f : m_AssetFrames) frames += f.duration;
        for (const auto& e : m_EventFrames) events = std::max(events, e.time);
        return std::max(frames, events);
    }
    // The first frame whose cumulative end exceeds time; the last when none does; -1 without frames.
    int GetAssetIndex(float time) const {
        if (m_AssetFrames.empty()) return -1;
        float end = 0;
        for (std::size_t i = 0; i < m_AssetFrames.size(); ++i) {
            end += m_AssetFrames[i].duration;
            // The comparison is strict, so a time on a boundary belongs to the later frame: with
            // durations 0.25 and 0.5, time 0.25 gives index 1.
            if (end > time) return static_cast<int>(i);
        }
        return static_cast<int>(m_AssetFrames.size()) - 1;
    }
    // Null means either that the clip has no frames or that the frame's own asset is gone.
    TAsset* GetAsset(float time) const {
        const int i = GetAssetIndex(time);
        return i < 0 ? nullptr : m_AssetFrames[static_cast<std::size_t>(i)].asset.Get();
    }
    // The start time of frame index (clamped to the frames).
    float GetAssetTime(int index) const {
        if (m_AssetFrames.empty()) return 0;
        // Needs at least one frame, which the return above ensures, as the upper bound would
        // otherwise be -1. With durations 0.25, 0.5 and 0.25, index 9 becomes 2 and the result is
        // 0.75.
        index = std::clamp(index, 0, static_cast<int>(m_AssetFrames.size()) - 1);
        float start = 0;
        for (int i = 0; i < index; ++i) start += m_AssetFrames[static_cast<std::size_t>(i)].duration;
        return start;
    }

private:
    bool m_LoopTime = true;
    std::vector<AssetFrame<TAsset>> m_AssetFrames;
    std::vector<EventFrame> m_EventFrames;
};

// BasedOnRenderers takes effect through overrides of IsCanRender. The base version returns true,
// so a player without an override animates under both values.
enum class CustomAnimationCullingType { AlwaysAnimate = 0, BasedOnRenderers = 1 };

using PlayAnimEvent = engine::Event<const EventParams&>;
using PlayEndEvent = engine::Event<>;

// The player over clips of type TClip with frame assets TAsset.
template <typename TClip, typename TAsset>
class CustomAnimationBase : public engine::Behaviour {
public:
    TClip* DefaultClip() const { return m_DefaultClip.Get(); }
    void set_DefaultClip(TClip* clip) { m_DefaultClip = engine::ObjRef<TClip>(clip); }
    // Keeps the list's positions: a clip that no longer exists shows up as null.
    std::vector<TClip*> Clips() const {
        std::vector<TClip*> out;
        for (const auto& c : m_Clips) out.push_back(c.Get());
        return out;
    }
    void set_Clips(const std::vector<TClip*>& clips) {
        m_Clips.clear();
        for (TClip* c : clips) m_Clips.emplace_back(c);
        OnAfterDeserialize();
        // The check is by name and needs the rebuilt cache. A current clip whose name is still
        // listed plays on, even if the name now belongs to another clip object.
        if (TClip* current = m_CurrentClip.Get(); current && !m_CachedClips.count(current->name())) Stop(true);
    }
    bool PlayAutomatically() const { return m_PlayAutomatically; }
    void set_PlayAutomatically(bool v) { m_PlayAutomatically = v; }
    CustomAnimationCullingType CullingType() const { return m_CullingType; }
    void set_CullingType(CustomAnimationCullingType v) { m_CullingType = v; }
    float StartOffset() const { return m_StartOffset; }
    void set_StartOffset(float v) { m_StartOffset = v; }
    PlayAnimEvent& OnEventFire() { return m_OnEventFire; }
    PlayEndEvent& OnPlayEnd() { return m_OnPlayEnd; }
    TClip* CurrentClip() const { return m_CurrentClip.Get(); }
    float CurrentTime() const { return m_CurrentTime; }
    int CurrentAssetIndex() const { return m_CurrentAssetIndex; }

    // Goes through the name, so the default clip must also be in the clip list; SpecificPlay plays
    // the default clip object directly and has no such need.
    bool Play() {
        TClip* clip = m_DefaultClip.Get();
        return Play(clip ? clip->name() : std::string());
    }
    bool Play(const std::string& clipName) {
        if (!isActiveAndEnabled()) return false;
        auto it = m_CachedClips.find(clipName);
        TClip* clip = it == m_CachedClips.end() ? nullptr : it->second.Get();
        if (!clip) {
            // An unknown name also ends what is playing, whereas a call on an inactive player
            // returns above and changes nothing.
            Stop(true);
            return false;
        }
        return PlayClip(clip);
    }
    bool SpecificPlay(bool isLoop) {
        TClip* clip = m_DefaultClip.Get();
        if (!clip || !isActiveAndEnabled()) {
            Stop(true);
            return false;
        }
        // The flag is written to the clip itself, so it outlasts this playback and other players
        // of the same clip see it too.
        clip->set_LoopTime(isLoop);
        return PlayClip(clip);
    }
    bool Playing() const { return m_CurrentClip.Get() && !m_Paused; }
    bool IsPlaying(const std::string& clipName) const { return Playing() && m_CurrentClip.Get()->name() == clipName; }

    void ResetFrame() {
        // With a positive offset the clock starts at a random point up to it, so players sharing a
        // clip can run out of step.
        m_CurrentTime = m_StartOffset > 0 ? engine::Random::Range(0.0f, m_StartOffset) : 0.0f;
        // -1 makes the next UpdateFrameAsset search from the first frame; for events it means that
        // none has fired in this pass.
        m_CurrentAssetIndex = -1;
        m_CurrentEventIndex = -1;
    }
    void Pause() {
        m_Paused = true;
        // Forced, so the frame of the paused time is shown even if culling had held it back.
        if (m_CurrentClip.Get()) UpdateFrameAsset(true);
    }
    bool Resume() {
        TClip* clip = m_CurrentClip.Get();
        // Play with the clip that is already current clears the pause and leaves the clock alone,
        // so playback goes on from the same time. If the name now leads to another clip, that one
        // starts afresh.
        if (clip && m_Paused) return Play(clip->name());
        return false;
    }
    void Stop(bool reset) {
        m_Paused = false;
        if (!m_CurrentClip.Get()) return;
        if (reset) {
            // Must happen while the current clip is still set, as UpdateFrameAsset takes its
            // frames from it.
            ResetFrame();
            UpdateFrameAsset(true);
        }
        // Cleared before the end event is raised, so a listener that calls Play starts a new clip
        // and its choice isn't wiped afterwards.
        m_CurrentClip = {};
        m_OnPlayEnd.InvokeGuarded();
    }
    void AddClip(TClip* clip) {
        // Dead references are dropped first; then the clip is added unless it is null or already
        // listed.
        std::erase_if(m_Clips, [](const engine::ObjRef<TClip>& c) { return !c.Get(); });
        if (clip && std::find_if(m_Clips.begin(), m_Clips.end(), [clip](const auto& c) { return c.Get() == clip; }) == m_Clips.end())
            m_Clips.emplace_back(clip);
        OnAfterDeserialize();
    }
    // Doesn't stop playback: a removed clip that is current runs on, but can no longer be started
    // by name.
    void RemoveClip(TClip* clip) {
        const auto before = m_Clips.size();
        std::erase_if(m_Clips, [clip](const engine::ObjRef<TClip>& c) { return c.Get() == clip; });
        if (m_Clips.size() != before) OnAfterDeserialize();
    }
    // Lasts until the next rebuild of the cache, which brings the name back if the clip is still
    // listed.
    void RemoveCachedClip(const std::string& clipName) { m_CachedClips.erase(clipName); }
    void SetPlaySpeed(float speed) { m_PlaySpeed = speed; }
    float PlaySpeed() const { return m_PlaySpeed; }
    TClip* GetClip(const std::string& clipName) const {
        auto it = m_CachedClips.find(clipName);
        return it == m_CachedClips.end() ? nullptr : it->second.Get();
    }
    // Rebuilds the name cache: the first live clip of a name wins.
    void OnAfterDeserialize() {
        m_CachedClips.clear();
        for (const auto& c : m_Clips)
            if (TClip* clip = c.Get()) m_CachedClips.emplace(clip->name(), c);
    }

    virtual bool IsCanRender() { return true; }
    virtual void ClearRender() { Stop(false); }

    // One frame's advance (Update calls it with the frame time).
    void Advance(float deltaTime) {
        TClip* clip = m_CurrentClip.Get();
        if (!clip || m_Paused) return;
        m_CurrentTime += deltaTime * m_PlaySpeed;
        const float length = clip->Length();
        bool looped = false;
        // A clock exactly at the length is not yet past the end, so the final moment is played
        // before the loop.
        if (m_CurrentTime > length && clip->LoopTime()) {
            if (!(length > 0) || !std::isfinite(length)) {
                // Nothing to loop over: the clip ends.
                Stop(false);
                return;
            }
            // The whole lengths at once; the time ends in (0, length].
            const float passes = std::ceil(m_CurrentTime / length) - 1;
            // With length 0.5 and time 1.25, passes is ceil(2.5) - 1 = 2 and the time becomes
            // 0.25. Time 1.0 gives one pass and stays at 0.5, the end of the clip.
            m_CurrentTime -= passes * length;
            while (m_CurrentTime > length) m_CurrentTime -= length;
            // The clock has moved back, while the stepwise search in UpdateFrameAsset only goes
            // forward, so a fresh search is needed.
            m_CurrentAssetIndex = -1;
            looped = true;
        }
        UpdateFrame(looped);
        // An event listener may have stopped or switched the clip during UpdateFrame; the
        // comparison keeps the new clip from being ended by the old one's length. Stop(false)
        // leaves the last shown frame in place.
        if (m_CurrentClip.Get() == clip && m_CurrentTime > length) Stop(false);
    }

protected:
    virtual void UpdateAsset(TAsset* asset) = 0;

    // The name cache has to exist before OnEnable, where automatic play looks up the default clip.
    void Awake() override { OnAfterDeserialize(); }
    void OnEnable() override {
        if (m_PlayAutomatically) Play();
    }
    void OnDisable() override { Stop(true); }
    void Update() override { Advance(engine::Time::deltaTime()); }

    void UpdateFrame(bool looped) {
        UpdateFrameAsset(false);
        InvokeEvents(looped);
    }

    // Puts the frame of the current time on the target; without force only when it can render.
    void UpdateFrameAsset(bool force) {
        if (!force && !IsCanRender()) return;
        TClip* clip = m_CurrentClip.Get();
        if (!clip) return;
        const auto& frames = clip->Assets();
        if (frames.empty()) return;
        const int count = static_cast<int>(frames.size());
        // m_CurrentAssetTime is the end of the current frame, so the walk can go on from there.
        // With frames of 0.25 each, index 0 and time 0.6, it passes the ends 0.25 and 0.5 and
        // stops at index 2 with end 0.75. Steps skipped by culling are caught up the same way.
        if (m_CurrentAssetIndex >= 0 && m_CurrentAssetIndex < count) {
            while (m_CurrentTime >= m_CurrentAssetTime && m_CurrentAssetIndex < count - 1) {
                ++m_CurrentAssetIndex;
                m_CurrentAssetTime += frames[static_cast<std::size_t>(m_CurrentAssetIndex)].duration;
            }
        } else {
            m_CurrentAssetTime = 0;
            // The last frame is the answer when the time lies beyond all of them, as it does while
            // a later event keeps the clip running.
            m_CurrentAssetIndex = count - 1;
            for (int i = 0; i < count; ++i) {
                m_CurrentAssetTime += frames[static_cast<std::size_t>(i)].duration;
                if (m_CurrentAssetTime > m_CurrentTime) {
                    m_CurrentAssetIndex = i;
                    break;
                }
            }
        }
        UpdateAsset(frames[static_cast<std::size_t>(m_CurrentAssetIndex)].asset.Get());
    }

    void InvokeEvents(bool looped) {
        TClip* clip = m_CurrentClip.Get();
        if (!clip) return;
        const std::vector<EventFrame> events = clip->Events();  // a listener may change the clip
        const int count = static_cast<int>(events.size());
        // The clip's event list can have been replaced by a shorter one since the last step.
        if (m_CurrentEventIndex >= count) m_CurrentEventIndex = -1;
        // On a loop the rest of the finished pass comes first. With events at 0.1 and 0.9, the
        // first one fired and the clock now at 0.2, the event at 0.9 fires, then the one at 0.1
        // again.
        if (looped && m_CurrentEventIndex >= 0) {
            for (int i = m_CurrentEventIndex + 1; i < count; ++i) Fire(events[static_cast<std::size_t>(i)]);
            m_CurrentEventIndex = -1;
        }
        for (int i = m_CurrentEventIndex + 1; i < count; ++i) {
            // The walk ends at the first event still ahead, so the list must be ordered by rising
            // time; an earlier event placed after a later one would wait for it.
            if (events[static_cast<std::size_t>(i)].time > m_CurrentTime) break;
            Fire(events[static_cast<std::size_t>(i)]);
            m_CurrentEventIndex = i;
        }
    }

private:
    bool PlayClip(TClip* clip) {
        m_Paused = false;
        // Asking for the clip that is already playing neither restarts it nor shows its first
        // frame again. Switching to another clip replaces the old one without raising OnPlayEnd
        // for it.
        if (m_CurrentClip.Get() != clip) {
            m_CurrentClip = engine::ObjRef<TClip>(clip);
            if (clip->Length() > 0) {
                ResetFrame();
                // Shows the first frame at once instead of waiting for the next Update, and fires
                // events at or before the starting time.
                UpdateFrame(false);
            } else {
                // A clip without length puts up its first frame, if it has one, and raises the end
                // event straight away, so the result below is false.
                Stop(true);
            }
        }
        return Playing();
    }
    // A throwing listener is logged; the other listeners and later events still run.
    void Fire(const EventFrame& e) { m_OnEventFire.InvokeGuarded(e.parameters); }

    engine::ObjRef<TClip> m_DefaultClip;
    std::vector<engine::ObjRef<TClip>> m_Clips;
    bool m_PlayAutomatically = false;
    CustomAnimationCullingType m_CullingType = CustomAnimationCullingType::BasedOnRenderers;
    float m_StartOffset = 0;
    PlayAnimEvent m_OnEventFire;
    PlayEndEvent m_OnPlayEnd;
    std::map<std::string, engine::ObjRef<TClip>> m_CachedClips;
    bool m_Paused = false;
    float m_CurrentTime = 0;
    int m_CurrentAssetIndex = -1;
    int m_CurrentEventIndex = -1;
    // End time of the frame at m_CurrentAssetIndex; it has no meaning while that index is -1.
    float m_CurrentAssetTime = 0;
    float m_PlaySpeed = 1;
    engine::ObjRef<TClip> m_CurrentClip;
};

}  // namespace CV::Animations
