#pragma once

namespace engine::lua {
class Env;
}

namespace engine::ui {

// Binds the scene types, UIBehaviour, Graphic, MaskableGraphic, and sets the bases of
// Image and RawImage; members already bound are left as they are. Any area binding a UI
// graphic calls it first, so the type meets its real base whichever binder runs first.
void BindGraphicBases(lua::Env& env);

// Adds the scripts' face of the event records, the dropdowns, input fields, the soft
// keyboard and the text-mesh text to every new Lua environment.
void RegisterUiLua();

}  // namespace engine::ui
