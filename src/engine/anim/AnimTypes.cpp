#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"

ENGINE_ENUM_NAMES(engine::anim::DirectorWrapMode, {"Hold", 0}, {"Loop", 1}, {"None", 2});
ENGINE_ENUM_NAMES(engine::anim::DirectorUpdateMode, {"GameTime", 1}, {"UnscaledGameTime", 2}, {"Manual", 3});

namespace engine::anim {

namespace {
using Json = nlohmann::json;
using serialized::Read;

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
        d.set_time(d.initialTime());
    }
}

void ReadAnimator(Animator& a, const Json& j, const content::TemplateResolver&) {
    float speed = a.speed();
    bool keep = a.keepAnimatorStateOnDisable(), enabled = a.enabled();
    if (Read(j, "m_Enabled", enabled)) a.set_enabled(enabled);
    if (Read(j, "m_Speed", speed)) a.set_speed(speed);
    if (Read(j, "m_KeepAnimatorStateOnDisable", keep)) a.set_keepAnimatorStateOnDisable(keep);
}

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
    t.set_time(s.initialTime());
    t.set_playableAsset(s.playableAsset());
    if (TimelineAsset* timeline = s.timelineAsset())
        for (TrackAsset* track : timeline->GetOutputTracks())
            if (Object* bound = s.GetGenericBinding(track)) t.SetGenericBinding(track, map.Map(bound));
    // The copy was enabled before it had an asset to play.
    if (t.playOnAwake() && t.playableAsset() && t.isActiveAndEnabled()) t.Play();
}
}  // namespace

void RegisterAnimTypes() {
    AssetTypes::Register<PlayableAsset>();
    AssetTypes::Register<TrackAsset, PlayableAsset>();
    AssetTypes::Register<TimelineAsset, PlayableAsset>();
    content::ComponentTypes::Register<PlayableDirector>(PlayableDirector::kTypeName, &ReadDirector, &CopyDirector);
    content::ComponentTypes::Register<Animator>(Animator::kTypeName, &ReadAnimator, &CopyAnimator);
}

}  // namespace engine::anim
