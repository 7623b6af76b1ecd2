// The scripts' face of the director (an object handle with its play controls and times) and
// of the tween handles that script-facing calls answer.
#include "engine/anim/AnimTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Tween.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"

namespace engine::anim {

namespace {

// Describes the director and tween to one script environment. The enums come first because
// properties further down hand out their values.
void Bind(lua::Env& env) {
    env.Enum<DirectorWrapMode>("engine.anim.DirectorWrapMode")
        .Value("Hold", DirectorWrapMode::Hold)
        .Value("Loop", DirectorWrapMode::Loop)
        .Value("None", DirectorWrapMode::None);
    env.Enum<PlayState>("engine.anim.PlayState").Value("Paused", PlayState::Paused).Value("Playing", PlayState::Playing);
    // Binds the scene classes before the director, which names Behaviour as its base.
    lua::BindScene(env);
    auto director = env.Class<PlayableDirector>("engine.anim.PlayableDirector").Base<Behaviour>();
    // Properties given just a getter, such as duration and state, are read-only to scripts; time,
    // initialTime and extrapolationMode can also be assigned.
    director.Method("Play", [](PlayableDirector& d) { d.Play(); })
        .Method("Pause", &PlayableDirector::Pause)
        .Method("Resume", &PlayableDirector::Resume)
        .Method("Stop", &PlayableDirector::Stop)
        .Method("Evaluate", &PlayableDirector::Evaluate)
        .Method("RebuildGraph", &PlayableDirector::RebuildGraph)
        .Property("time", &PlayableDirector::time, &PlayableDirector::set_time)
        .Property("initialTime", &PlayableDirector::initialTime, &PlayableDirector::set_initialTime)
        .Property("duration", &PlayableDirector::duration)
        .Property("state", &PlayableDirector::state)
        .Property("extrapolationMode", &PlayableDirector::extrapolationMode, &PlayableDirector::set_extrapolationMode);

    // Kill is bound twice under one name, so a script may call it bare or pass the complete flag.
    env.Class<Tween>("engine.anim.Tween")
        .Method("Kill", [](Tween& t) { t.Kill(); })
        .Method("Kill", [](Tween& t, bool complete) { t.Kill(complete); })
        .Method("IsActive", &Tween::IsActive)
        .Method("IsPlaying", &Tween::IsPlaying)
        .Method("IsComplete", &Tween::IsComplete)
        .Property("duration", &Tween::duration)
        .Property("elapsed", &Tween::elapsed);
}

}  // namespace

// Hands over the function itself, since no environment is at hand here; the bindings are made when
// Bind is called with one.
void RegisterAnimLua() { lua::Binders::Add(&Bind); }

}  // namespace engine::anim
