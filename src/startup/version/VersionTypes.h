#pragma once

namespace CV {

// Registers the version check's asset class (after the framework's types) and its Lua bindings.
void RegisterVersionTypes();
// Adds the bindings of the version check to every environment the host creates.
void RegisterVersionLua();

}  // namespace CV
