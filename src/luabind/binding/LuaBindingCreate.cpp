// LuaBinding.Create: an instance by the controller's address, bound to the controller when
// it arrives; failures go to the controller's "__onError" and the log.
#include <optional>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "luabind/Errors.h"
#include "luabind/binding/LuaBinding.h"

namespace CV::Lua {

using InstanceHandle = engine::content::AsyncOperationHandle<engine::ObjRef<engine::GameObject>>;

// Only a value that is not a table throws to the caller. From the try block on, a std::exception
// goes to ReportError, because by then there is a controller to tell.
void LuaBinding::Create(const LuaRef& controllerRef, engine::Transform* parent) {
    if (controllerRef.Type() != LUA_TTABLE) throw ArgumentNullError("table does not exist.");
    LuaTable controller(controllerRef.Clone());
    try {
        LuaRef address = controller.Get<LuaRef>("_address");
        // The text is passed as the parameter name, so "__onError" receives "Value cannot be null.
        // (Parameter 'table do not contains res address')".
        if (address.IsNil()) throw ArgumentNullError("table do not contains res address");
        // The Lua type is checked first so that a number is not taken as text: an _address of 12
        // gives no key, the handle stays invalid and the request is reported as a bad address.
        std::optional<std::string> key = address.Type() == LUA_TSTRING ? address.TryAs<std::string>() : std::nullopt;
        InstanceHandle handle;
        if (key && !key->empty()) handle = engine::content::Content::InstantiateAsync(*key, parent, false);
        if (!handle.IsValid()) throw ArgumentNullError("The target res address is not valid.");
        // Recorded before the callback is registered, because OnInstantiated finds the controller
        // only through this entry and returns silently without it.
        s_CachedHandles[{handle.InternalOp().get(), handle.InternalVersion()}] = CachedRequest{controller.Clone(), *key};
        handle.Completed(&LuaBinding::OnInstantiated);
        if (handle.IsDone() && handle.Status() == engine::content::AsyncOperationStatus::Succeeded)
            if (engine::GameObject* instance = handle.Result().Get()) SwitchVisible(instance, false);
    } catch (const std::exception& e) {
        ReportError(controller, e);
    }
}

void LuaBinding::OnInstantiated(const InstanceHandle& handle) {
    auto it = s_CachedHandles.find({handle.InternalOp().get(), handle.InternalVersion()});
    if (it == s_CachedHandles.end()) return;
    // The request is taken out of the map before any hook can run. A hook may call Create and
    // change the map, and PendingRequests no longer counts this one.
    CachedRequest request = std::move(it->second);
    s_CachedHandles.erase(it);
    try {
        if (handle.Status() != engine::content::AsyncOperationStatus::Succeeded) {
            // The text is copied before the handle is released, since the handle is what supplies
            // it.
            std::string error = handle.ErrorMessage();
            // The failed request holds nothing the caller wants.
            handle.Release();
            throw std::runtime_error(error.empty() ? "Instantiation of " + request.address + " failed." : error);
        }
        engine::GameObject* instance = handle.Result().Get();
        if (!instance) throw NullReferenceError(engine::Format("Instantiated gameObject is null. {0}", request.address));
        LuaBinding* binding = instance->GetComponent<LuaBinding>();
        // Without a script path InitTable would throw, so the instance is given back here instead
        // of staying in the scene with no controller.
        if (!binding || binding->m_LuaScriptPath.empty()) {
            engine::content::Content::ReleaseInstance(instance);
            throw NullReferenceError("LuaBinding is not valid.");
        }
        // Made visible before Init, so the controller's init hook runs on a shown instance.
        SwitchVisible(instance, true);
        LuaTable controller = request.controller.Clone();
        binding->Init(controller, controller.Get<LuaRef>("_address"));
    } catch (const std::exception& e) {
        ReportError(request.controller, e);
    }
}

// Tells the controller first and then logs the error in every case. A failure inside "__onError"
// is logged separately and does not hide the original error. An empty controller or a missing hook
// just leaves the log entry.
void LuaBinding::ReportError(const LuaTable& controller, const std::exception& error) {
    try {
        if (controller) {
            auto onError = controller.GetFunction<void(const LuaTable&, const std::string&)>(ON_ERROR_FUNC_NAME);
            if (onError) onError(controller, error.what());
        }
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    engine::Debug::LogException(error);
}

}  // namespace CV::Lua
