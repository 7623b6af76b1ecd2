#pragma once

namespace Corvane::Addressable {

// Adds the binder of AddressableManager's remote-content entry points for every new Lua
// environment (once; call at start-up).
void RegisterRemoteLua();

}  // namespace Corvane::Addressable
