#pragma once

namespace CV::Widgets {

// The gradient mesh effects and their toggle: template readers and the scripts' face.
void RegisterEffectTypes();
void RegisterEffectLua();

}  // namespace CV::Widgets
