// AddressableManager's remote-content entry points as the scripts call them. A Lua callback
// that fails is logged; the download bookkeeping goes on.
#include <memory>

#include "engine/core/Debug.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "startup/content/AddressableManager.h"
#include "startup/remote/RemoteLua.h"

namespace Corvane::Addressable {

namespace {

using engine::lua::Env;
using LuaCallback = engine::lua::Function<void(std::string, bool)>;

// Wraps a script function as the callback that AddressableManager takes. An empty function gives
// nullptr instead of a wrapper around nothing, so the manager receives a plain empty callback.
AddressableManager::RemoteCallback FromLua(LuaCallback fn) {
    if (!fn) return nullptr;
    // std::function may copy what it holds. Through the shared pointer all copies of the wrapper
    // use the one Lua function that was moved in here.
    return [fn = std::make_shared<LuaCallback>(std::move(fn))](const std::string& label, bool ok) {
        // Tested at call time and not only at wrapping time, because a size check or download can
        // end long after the script asked for it.
        if (!*fn) return;  // its environment is gone
        // TryCall hands a script error back as a value, so it ends here as a log line naming the
        // label and the caller of the wrapper carries on.
        auto result = fn->TryCall(label, ok);
        if (!result) engine::Debug::LogError("remote asset callback of " + label + " failed: " + result.Error());
    };
}

// The properties are bound as lambdas, so a script reads the current value at each access and not
// the one at binding time. The two calls that take a script function pass it through FromLua; the
// others forward their arguments unchanged.
void BindRemote(Env& env) {
    env.Class<AddressableManager>("Corvane.Addressable.AddressableManager")
        .StaticProperty("Version", [] { return AddressableManager::Version(); })
        .StaticProperty("ResVersion", [] { return AddressableManager::ResVersion(); })
        .StaticProperty("UseRemoteAsset", [] { return AddressableManager::UseRemoteAsset; })
        .Function("HasStringKeyAsset", [](const std::string& key) { return AddressableManager::HasStringKeyAsset(key); })
        .Function("InitRemoteAssetHttpWebQueueParams",
                  [](int maxRequest, int bufferSize, int sleepTime, int timeOut) {
                      // All four are plain ints, so a swapped pair would still compile; keep the
                      // order the same in the lambda and in the call.
                      AddressableManager::InitRemoteAssetHttpWebQueueParams(maxRequest, bufferSize, sleepTime, timeOut);
                  })
        .Function("SetParamsString",
                  [](const std::string& label, const std::string& param) { AddressableManager::SetParamsString(label, param); })
        .Function("GetFeatureString", [](const std::string& label) { return AddressableManager::GetFeatureString(label); })
        .Function("CheckRemoteAssetSizeAsync",
                  [](const std::string& label, LuaCallback fn) { AddressableManager::CheckRemoteAssetSizeAsync(label, FromLua(std::move(fn))); })
        .Function("GetRemoteAssetByteSize", [](const std::string& label) { return AddressableManager::GetRemoteAssetByteSize(label); })
        .Function("DownloadRemoteAssetAsync",
                  [](const std::string& label, LuaCallback fn) { AddressableManager::DownloadRemoteAssetAsync(label, FromLua(std::move(fn))); })
        .Function("GetDownloadRemoteAssetProgress",
                  [](const std::string& label) { return AddressableManager::GetDownloadRemoteAssetProgress(label); })
        .Function("IsDownloadRemoteAssetHanderActive",
                  [](const std::string& label) { return AddressableManager::IsDownloadRemoteAssetHanderActive(label); })
        .Function("GetDownloadRemoteAssetCount", [](const std::string& label) { return AddressableManager::GetDownloadRemoteAssetCount(label); })
        .Function("GetDownloadRemoteAssetCompletedCount",
                  [](const std::string& label) { return AddressableManager::GetDownloadRemoteAssetCompletedCount(label); })
        .Function("GetDownloadRemoteAssetCompletedSize",
                  [](const std::string& label) { return AddressableManager::GetDownloadRemoteAssetCompletedSize(label); })
        .Function("GetDownloadRemoteAssetFailedMessage",
                  [](const std::string& label) { return AddressableManager::GetDownloadRemoteAssetFailedMessage(label); })
        .Function("ClearDownloadRemoteAsset", [](const std::string& label) { AddressableManager::ClearDownloadRemoteAsset(label); })
        .Function("ClearRemoteAssetHttpWebRequest", [] { AddressableManager::ClearRemoteAssetHttpWebRequest(); })
        .StaticProperty("UseRemoteAsset", [] { return AddressableManager::UseRemoteAsset; });
}

}  // namespace

// This only adds the binder to the list; BindRemote runs later, when an environment is bound, so
// register before creating the environment that needs these functions.
void RegisterRemoteLua() { engine::lua::Binders::Add(&BindRemote); }

}  // namespace Corvane::Addressable
