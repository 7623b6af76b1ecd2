#pragma once

namespace CV::UISystem {

// Lets object templates name the view-stack and screen-adaptation components and the
// settings folder hold "AspectFullFitterSettings". Safe to call more than once.
void RegisterUiTypes();

// Adds the scripts' view of the UI framework to every new Lua environment.
void RegisterUiLua();

}  // namespace CV::UISystem

namespace CV {
// The mixed loop list's face to the scripts (RegisterUiLua adds it).
void RegisterMixLoopLua();
}  // namespace CV
