/*
 * Turns a permission number into an Android permission name and hands that name to the device
 * layer to query or request it. A request runs as a coroutine, so the caller gets its answer
 * through the callback and not as a return value.
 */
#include "framework/utility/Permission.h"

#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/device/Permissions.h"
#include "framework/GameManager.h"

namespace CV {

// An unlisted number gives an empty name, which the callers here pass on unchanged.
std::string Permission::Translate(int kind) {
    switch (kind) {
        case static_cast<int>(Kind::Camera): return "android.permission.CAMERA";
        case static_cast<int>(Kind::Microphone): return "android.permission.RECORD_AUDIO";
        default: return "";
    }
}

bool Permission::HasUserAuthorizedPermission(int kind) {
    return engine::device::Permissions::HasUserAuthorizedPermission(Translate(kind));
}

namespace {
// The parameters are taken by value so that they live in the coroutine frame across the one-frame
// wait.
engine::Routine RequestRoutine(int kind, std::function<void(bool)> callback) {
    engine::device::Permissions::RequestUserPermission(Permission::Translate(kind));
    co_await engine::NextFrame{};
    if (callback) callback(Permission::HasUserAuthorizedPermission(kind));
}
}  // namespace

void Permission::RequestUserPermission(int kind, std::function<void(bool)> callback) {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        engine::Debug::LogError("RequestUserPermission needs a live GameManager");
        // The callback is not called on this path.
        return;
    }
    manager->StartCoroutine(RequestRoutine(kind, std::move(callback)));
}

}  // namespace CV
