#pragma once

namespace CV::Lua {

// CV.HostraExtension and its methods on the engine types' classes (dropdowns, images,
// text-mesh texts, rectangle transforms, objects, line renderers, legacy animations, the
// director and cameras), with engine.RaycastHit. Also registers the engine's widget and
// director faces first, so the methods join them.
void RegisterHostraExtensionLua();

}  // namespace CV::Lua
