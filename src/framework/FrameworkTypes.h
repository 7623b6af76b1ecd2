#pragma once

namespace CV {

// Registers the framework's asset classes (settings, startups, procedures) with the asset registry.
void RegisterFrameworkTypes();
// Adds the framework's Lua bindings to every environment the host creates.
void RegisterFrameworkLua();

}  // namespace CV
