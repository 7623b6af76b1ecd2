#pragma once

namespace CV {

// Adds the binder of CV.Scenes.SceneManager to every new Lua environment.
void RegisterScenesLua();

}  // namespace CV
