#pragma once

namespace app {

// Every asset class the client's content may name.
void RegisterAllTypes();
// Settings of the platform layer that the content carries (the localisation's locales and tables).
void ApplyPlatformSettings();
// The start-up hooks that run once, after the first scene has loaded.
void RunAfterSceneLoadHooks();
// After the player shut down: what those hooks and the settings left in static state.
void RunTeardownHooks();

}  // namespace app
