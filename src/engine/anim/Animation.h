#pragma once
// The legacy clip player: named clips with keyed float curves bound to properties of the
// object or its children. Playing a clip stops the others; enabled states advance with
// Time.deltaTime after Update and before LateUpdate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/AnimationCurve.h"

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

// A clip event: when playback passes its time, the object gets the message functionName with
// the event as its argument.
struct AnimationEvent {
    std::string functionName;
    float time = 0;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
    ObjRef<Object> objectReferenceParameter;
};

class AnimationClip : public Object {
public:
    struct Binding {
        std::string path;      // child path from the animated object, "" for the object itself
        std::string type;      // "Transform", "RectTransform", "CanvasGroup", "Graphic", "GameObject", ...
        std::string property;  // "m_LocalScale.x", "m_Alpha", "m_Color.a", ...
        AnimationCurve curve;
    };

    AnimationClip() = default;

    // The explicit length, or the last key time of any curve.
    float length() const;
    void set_length(float v) { m_Length = v; }
    WrapMode wrapMode() const { return m_WrapMode; }
    void set_wrapMode(WrapMode v) { m_WrapMode = v; }
    bool legacy() const { return true; }

    void SetCurve(const std::string& relativePath, const std::string& type, const std::string& propertyName,
                  AnimationCurve curve);
    void ClearCurves() { m_Bindings.clear(); }
    const std::vector<Binding>& bindings() const { return m_Bindings; }

    // Kept in time order; an event at the same time as others goes after them.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& events() const { return m_Events; }
    void ClearEvents() { m_Events.clear(); }
    // Sends the events that playback passes going from `from` to `to` (clip times before
    // wrapping; from < to). Looping, the events of every pass are sent, each at most once per
    // pass and at most one whole pass per call.
    void FireEvents(GameObject* go, float from, float to, bool loop) const;

    // Applies every curve at the time to the object and its children.
    void SampleAnimation(GameObject* go, float time) const;

    const char* GetTypeName() const override { return "engine.AnimationClip"; }

private:
    std::vector<Binding> m_Bindings;
    std::vector<AnimationEvent> m_Events;
    float m_Length = -1;
    WrapMode m_WrapMode = WrapMode::Default;
};

class AnimationState {
public:
    const std::string& name() const { return m_Name; }
    AnimationClip* clip() const { return m_Clip.Get(); }
    float time() const { return m_Time; }
    void set_time(float v) { m_Time = v; }
    float normalizedTime() const;
    void set_normalizedTime(float v);
    float speed() const { return m_Speed; }
    void set_speed(float v) { m_Speed = v; }
    float weight() const { return m_Weight; }
    void set_weight(float v) { m_Weight = v; }
    bool enabled() const { return m_Enabled; }
    void set_enabled(bool v) { m_Enabled = v; }
    WrapMode wrapMode() const { return m_WrapMode; }
    void set_wrapMode(WrapMode v) { m_WrapMode = v; }
    float length() const;

private:
    friend class Animation;
    std::string m_Name;
    ObjRef<AnimationClip> m_Clip;
    float m_Time = 0;
    float m_Speed = 1;
    float m_Weight = 1;
    bool m_Enabled = false;
    WrapMode m_WrapMode = WrapMode::Default;
};

class Animation : public Behaviour {
public:
    using PropertySetter = std::function<void(GameObject*, float)>;

    AnimationClip* clip() const { return m_Clip.Get(); }
    void set_clip(AnimationClip* c) { m_Clip = ObjRef<AnimationClip>(c); }
    bool playAutomatically() const { return m_PlayAutomatically; }
    void set_playAutomatically(bool v) { m_PlayAutomatically = v; }
    WrapMode wrapMode() const { return m_WrapMode; }
    void set_wrapMode(WrapMode v) { m_WrapMode = v; }

    // A clip under a name; an existing name takes the new clip.
    void AddClip(AnimationClip* clip, const std::string& newName);
    void RemoveClip(const std::string& name);
    AnimationClip* GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(m_States.size()); }
    AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) const { return GetState(name); }

    // Plays the default clip.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    // Starts the named clip and stops the others; a playing clip goes on without rewinding.
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    // Stops and rewinds every clip.
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    // Applies the enabled states at their current times.
    void Sample();
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // Advances the enabled states and applies them (the frame loop calls it).
    void Advance(float deltaTime);

    // Property setters by (type, property); the built-in ones cover transforms, rect
    // transforms, canvas groups, graphic colours and object activity.
    static void RegisterProperty(const std::string& type, const std::string& property, PropertySetter setter);
    static const PropertySetter* FindProperty(const std::string& type, const std::string& property);
    static void EnsureUpdateStep();

    const char* GetTypeName() const override { return "engine.Animation"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AnimationState* AddState(const std::string& name);
    void Apply(const AnimationState& state, float time);

    ObjRef<AnimationClip> m_Clip;
    bool m_PlayAutomatically = true;
    WrapMode m_WrapMode = WrapMode::Default;
    std::vector<std::unique_ptr<AnimationState>> m_States;
};

}  // namespace engine
