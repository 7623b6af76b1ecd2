#pragma once

namespace CV::Widgets {

// The gradient mesh effects' template readers.
void RegisterEffectTypes();

}  // namespace CV::Widgets
