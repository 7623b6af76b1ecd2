/*
 * Connects the animation types to data. Asset types and component types go into separate
 * registries, and each component comes with a reader that applies template fields and, for the
 * director and the animator, a copier that carries settings from one instance to another. The
 * readers change just what the data names, so a template can override a few settings. The animator
 * controller reads its own parameters, states and transitions through the small transition
 * helpers. The registration functions at the end tie these together and have to run before such
 * data is loaded.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ControlClip.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"

// These tables pair the names used in data, such as "Loop", with enum numbers. A name changed here
// no longer matches data already written with it.
ENGINE_ENUM_NAMES(engine::anim::DirectorWrapMode, {"Hold", 0}, {"Loop", 1}, {"None", 2});
// The numbers are not consecutive, so they have to follow the enum's own values (PingPong is 4,
// ClampForever is 8) and not the position in the list.
ENGINE_ENUM_NAMES(engine::WrapMode, {"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8});
ENGINE_ENUM_NAMES(engine::anim::AnimatorControllerParameterType, {"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9});
ENGINE_ENUM_NAMES(engine::anim::AnimatorConditionMode, {"If", 1}, {"IfNot", 2}, {"Greater", 3}, {"Less", 4}, {"Equals", 6},
                  {"NotEqual", 7});
ENGINE_ENUM_NAMES(engine::anim::DirectorUpdateMode, {"GameTime", 1}, {"UnscaledGameTime", 2}, {"Manual", 3});

namespace engine::anim {

namespace {
using Json = nlohmann::json;
using serialized::Read;

// The locals start from the director's current values, and a setter runs only when Read reports
// its field, so an absent field leaves that setting untouched.
void ReadDirector(PlayableDirector& d, const Json& j, const content::TemplateResolver&) {
    bool enabled = d.enabled(), playOnAwake = d.playOnAwake();
    DirectorWrapMode wrap = d.extrapolationMode();
    DirectorUpdateMode update = d.timeUpdateMode();
    double initial = d.initialTime();
    if (Read(j, "m_Enabled", enabled)) d.set_enabled(enabled);
    if (Read(j, "m_PlayOnAwake", playOnAwake)) d.set_playOnAwake(playOnAwake);
    if (Read(j, "m_WrapMode", wrap)) d.set_extrapolationMode(wrap);
    if (Read(j, "m_UpdateMode", update)) d.set_timeUpdateMode(update);
    if (Read(j, "m_InitialTime", initial)) {
        d.set_initialTime(initial);
        // The playhead moves along with the initial time; otherwise a director set up from data
        // would still stand at its earlier time.
        d.set_time(d.initialTime());
    }
}

void ReadAnimation(Animation& a, const Json& j, const content::TemplateResolver&) {
    bool playAutomatically = a.playAutomatically();
    WrapMode wrap = a.wrapMode();
    if (Read(j, "m_PlayAutomatically", playAutomatically)) a.set_playAutomatically(playAutomatically);
    if (Read(j, "m_WrapMode", wrap)) a.set_wrapMode(wrap);
}

void ReadAnimator(Animator& a, const Json& j, const content::TemplateResolver&) {
    float speed = a.speed();
    bool keep = a.keepAnimatorStateOnDisable(), enabled = a.enabled();
    if (Read(j, "m_Enabled", enabled)) a.set_enabled(enabled);
    if (Read(j, "m_Speed", speed)) a.set_speed(speed);
    if (Read(j, "m_KeepAnimatorStateOnDisable", keep)) a.set_keepAnimatorStateOnDisable(keep);
}

// Both animators end up with the same controller object; only the settings beside it are carried
// over one by one.
void CopyAnimator(const Animator& s, Animator& t, const content::CloneMap&) {
    t.set_enabled(s.enabled());
    t.set_speed(s.speed());
    t.set_keepAnimatorStateOnDisable(s.keepAnimatorStateOnDisable());
    t.set_runtimeAnimatorController(s.runtimeAnimatorController());
}

void CopyDirector(const PlayableDirector& s, PlayableDirector& t, const content::CloneMap& map) {
    t.set_enabled(s.enabled());
    t.set_playOnAwake(s.playOnAwake());
    t.set_extrapolationMode(s.extrapolationMode());
    t.set_timeUpdateMode(s.timeUpdateMode());
    t.set_initialTime(s.initialTime());
    // The copy starts at the source's initial time, not at the point the source has reached by
    // now.
    t.set_time(s.initialTime());
    t.set_playableAsset(s.playableAsset());
    // Source and copy share the timeline, so its tracks serve as binding keys for both. The bound
    // objects go through the clone map, so that the copy can drive its own counterparts and not
    // the source's. Unbound tracks are passed over.
    if (TimelineAsset* timeline = s.timelineAsset())
        for (TrackAsset* track : timeline->GetOutputTracks())
            if (Object* bound = s.GetGenericBinding(track)) t.SetGenericBinding(track, map.Map(bound));
    // The copy was enabled before it had an asset to play.
    if (t.playOnAwake() && t.playableAsset() && t.isActiveAndEnabled()) t.Play();
}
}  // namespace

namespace {
// Fields missing from the data keep the defaults of a new transition, and a missing condition list
// leaves the transition without conditions.
AnimatorStateTransition ReadTransition(const Json& j) {
    AnimatorStateTransition t;
    Read(j, "destination", t.destination);
    Read(j, "hasExitTime", t.hasExitTime);
    Read(j, "exitTime", t.exitTime);
    if (auto it = j.find("conditions"); it != j.end() && it->is_array())
        for (const Json& c : *it) {
            // A malformed entry is dropped on its own; the conditions around it are still read.
            if (!c.is_object()) continue;
            AnimatorCondition condition;
            Read(c, "mode", condition.mode);
            Read(c, "parameter", condition.parameter);
            Read(c, "threshold", condition.threshold);
            t.conditions.push_back(std::move(condition));
        }
    return t;
}
// Appends to the list and never clears it, so a caller that reads into a used list has to empty it
// first.
void ReadTransitions(const Json& j, const char* field, std::vector<AnimatorStateTransition>& out) {
    if (auto it = j.find(field); it != j.end() && it->is_array())
        for (const Json& t : *it)
            if (t.is_object()) out.push_back(ReadTransition(t));
}
}  // namespace

void RuntimeAnimatorController::Deserialize(const Json& data) {
    ScriptableObject::Deserialize(data);
    Read(data, "defaultState", defaultState);
    if (auto it = data.find("parameters"); it != data.end() && it->is_array()) {
        // Cleared only once a replacement array is found, so data without this field keeps the
        // present parameters. The states below follow the same rule.
        parameters.clear();
        for (const Json& p : *it) {
            if (!p.is_object()) continue;
            AnimatorControllerParameter parameter;
            Read(p, "name", parameter.name);
            Read(p, "type", parameter.type);
            Read(p, "default", parameter.defaultFloat);
            // One number supplies the default for every parameter type: 2.7 gives int 2 and bool
            // true, 0.5 gives int 0 and bool true, and 0 gives 0 and false.
            parameter.defaultInt = static_cast<int>(parameter.defaultFloat);
            parameter.defaultBool = parameter.defaultFloat != 0;
            parameters.push_back(std::move(parameter));
        }
    }
    if (auto it = data.find("states"); it != data.end() && it->is_array()) {
        states.clear();
        for (const Json& s : *it) {
            if (!s.is_object()) continue;
            AnimatorState state;
            Read(s, "name", state.name);
            Read(s, "speed", state.speed);
            ReadTransitions(s, "transitions", state.transitions);
            states.push_back(std::move(state));
        }
    }
    // Emptied even when the field is absent, because ReadTransitions would otherwise add to the
    // entries of an earlier load.
    anyStateTransitions.clear();
    ReadTransitions(data, "anyStateTransitions", anyStateTransitions);
}

void RegisterLegacyAnimationType() { content::ComponentTypes::Register<Animation>("engine.Animation", &ReadAnimation); }

void RegisterAnimTypes() {
    AssetTypes::Register<PlayableAsset>();
    AssetTypes::Register<RuntimeAnimatorController>();
    AssetTypes::Register<TrackAsset, PlayableAsset>();
    AssetTypes::Register<TimelineAsset, PlayableAsset>();
    AssetTypes::Register<ControlClip, PlayableAsset>();
    content::ComponentTypes::Register<PlayableDirector>(PlayableDirector::kTypeName, &ReadDirector, &CopyDirector);
    RegisterLegacyAnimationType();
    content::ComponentTypes::Register<Animator>(Animator::kTypeName, &ReadAnimator, &CopyAnimator);
}

}  // namespace engine::anim
