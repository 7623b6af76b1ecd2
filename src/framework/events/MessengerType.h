/*
 * Supplies the string keys under which Messenger files its handler chains. The constants carry no
 * argument types: those come from the callback aliases in MessengerEvents.h, and sender and
 * listener must use the same list for a broadcast to arrive.
 */
#pragma once
// The event names the client itself sends or listens to; each value equals its name.
#include <string_view>

namespace CV {

// The bus accepts names outside this list too and compares them by content, so a wrong name raises
// no error in Broadcast: it simply finds no entry.
class MessengerType {
public:
    static constexpr std::string_view ON_ADDRESSABLE_INIT_START = "ON_ADDRESSABLE_INIT_START";
    static constexpr std::string_view ON_ADDRESSABLE_INIT_END = "ON_ADDRESSABLE_INIT_END";
    static constexpr std::string_view ON_LOAD_AUDIO_MANAGER = "ON_LOAD_AUDIO_MANAGER";
    static constexpr std::string_view ON_ASSETS_RELOADED = "ON_ASSETS_RELOADED";
    static constexpr std::string_view ON_AIHELP_INIT_START = "ON_AIHELP_INIT_START";
    static constexpr std::string_view ON_AIHELP_INIT_END = "ON_AIHELP_INIT_END";
    static constexpr std::string_view ON_RESOURCES_UPDATE_START = "ON_RESOURCES_UPDATE_START";
    static constexpr std::string_view ON_RESOURCES_UPDATE_END = "ON_RESOURCES_UPDATE_END";
    static constexpr std::string_view ON_VERSION_REQUEST_START = "ON_VERSION_REQUEST_START";
    static constexpr std::string_view ON_VERSION_REQUEST_END = "ON_VERSION_REQUEST_END";
    static constexpr std::string_view ON_UPDATE_DOWNLOAD_START = "ON_UPDATE_DOWNLOAD_START";
    static constexpr std::string_view ON_UPDATE_DOWNLOAD_END = "ON_UPDATE_DOWNLOAD_END";
    // Goes with BtnReleaseCallback, a std::string and a bool; a broadcast with another argument
    // list reaches nobody.
    static constexpr std::string_view ON_BTN_RELEASE = "ON_BTN_RELEASE";
    static constexpr std::string_view ON_PRELOAD_START = "ON_PRELOAD_START";
    static constexpr std::string_view ON_PRELOAD_END = "ON_PRELOAD_END";
    static constexpr std::string_view ON_LUA_INIT_START = "ON_LUA_INIT_START";
    static constexpr std::string_view ON_LUA_INIT_END = "ON_LUA_INIT_END";
    // The scene aliases in MessengerEvents.h all name one type, two strings, so the bus's
    // signature check cannot tell them apart.
    static constexpr std::string_view ON_EXIT_SCENE = "ON_EXIT_SCENE";
    static constexpr std::string_view ON_PRELOAD_SCENE = "ON_PRELOAD_SCENE";
    // Spelled without the final E; listeners and senders agree on this spelling.
    static constexpr std::string_view ON_PREENTER_SCEN = "ON_PREENTER_SCEN";
    static constexpr std::string_view ON_ENTER_SCENE = "ON_ENTER_SCENE";
    static constexpr std::string_view ON_CLEAR_CACHE_SCENE = "ON_CLEAR_CACHE_SCENE";
    static constexpr std::string_view ON_LUA_ENTER_SCENE = "ON_LUA_ENTER_SCENE";
    static constexpr std::string_view ON_VEXO_SEND_GM_COMMAND = "ON_VEXO_SEND_GM_COMMAND";
};

}  // namespace CV
