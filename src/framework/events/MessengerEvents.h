#pragma once
// The handler signature of every bus event that carries arguments. Senders and listeners
// both go through MessengerEvent<Callback>, so their argument types cannot drift apart:
//   MessengerEvent<BtnReleaseCallback>::AddListener(MessengerType::ON_BTN_RELEASE, handler);
//   MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, "help", true);
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "framework/events/Messenger.h"

// Payload types owned by later subsystems. Their owners define them with these exact
// names and, for the enumerations, the underlying type int.
namespace engine::content {
enum class AsyncOperationStatus : int;  // the content module's operation status
}
namespace engine::web {
enum class WebRequestResult : int;  // the web module's request result kind
}
namespace CV {
// The version reply; the version check defines it and exposes it as VersionProcedure::VersionInfo.
struct VersionInfo;
}  // namespace CV

namespace CV {

// "Exception or null" travels as a std::exception_ptr; an empty one is null.
using AddressableInitEndCallback = MessengerCallback<engine::content::AsyncOperationStatus, std::exception_ptr>;
using ResourcesUpdateEndCallback = MessengerCallback<bool, int, std::shared_ptr<const VersionInfo>>;
using VersionRequestEndCallback = MessengerCallback<std::string, engine::web::WebRequestResult, int, std::string>;
using UpdateDownloadEndCallback =
    MessengerCallback<engine::content::AsyncOperationStatus, std::string, std::exception_ptr>;
using BtnReleaseCallback = MessengerCallback<std::string, bool>;
using LuaInitEndCallback = MessengerCallback<std::exception_ptr>;

// The scene events the Lua system relays: two strings each.
using SceneEventCallback = MessengerCallback<std::string, std::string>;
using ExitSceneCallback = SceneEventCallback;
using PreloadSceneCallback = SceneEventCallback;
using PreEnterSceneCallback = SceneEventCallback;
using EnterSceneCallback = SceneEventCallback;
using ClearCacheSceneCallback = SceneEventCallback;

// The argument-less events.
using MessengerEventCallback = MessengerCallback<>;

template <typename Callback>
struct MessengerEvent;

template <typename... Args>
struct MessengerEvent<MessengerCallback<Args...>> {
    static void AddListener(std::string_view eventType, const MessengerCallback<Args...>& handler) {
        Messenger::AddListener<Args...>(eventType, handler);
    }
    static void RemoveListener(std::string_view eventType, const MessengerCallback<Args...>& handler) {
        Messenger::RemoveListener<Args...>(eventType, handler);
    }
    static void Broadcast(std::string_view eventType, const std::type_identity_t<Args>&... args) {
        Messenger::Broadcast<Args...>(eventType, args...);
    }
};

}  // namespace CV
