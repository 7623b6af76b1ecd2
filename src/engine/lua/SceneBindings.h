#pragma once
// The scene's base types for scripts: engine.Object, engine.GameObject, engine.Component,
// engine.Transform and engine.Behaviour. Every area that hands scene objects to Lua calls it;
// types bound already are left as they are.
#include "engine/lua/Env.h"

namespace engine::lua {

void BindScene(Env& env);

}  // namespace engine::lua
