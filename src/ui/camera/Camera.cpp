/*
 * Keeps a list of the enabled cameras in the order they were enabled; main() returns the first one
 * whose object carries the main camera tag.
 */
#include "ui/camera/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace CV {

namespace {
std::vector<engine::ObjRef<Camera>>& Enabled() {
    static std::vector<engine::ObjRef<Camera>> s_Enabled;
    return s_Enabled;
}
}  // namespace

Camera* Camera::main() {
    auto& cameras = Enabled();
    // Dead references go first, because the loop below dereferences each entry unchecked.
    std::erase_if(cameras, [](const engine::ObjRef<Camera>& c) { return !c; });
    for (const auto& ref : cameras) {
        Camera* camera = ref.Get();
        if (camera->gameObject() && camera->gameObject()->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() { Enabled().emplace_back(this); }

void Camera::OnDisable() {
    std::erase(Enabled(), engine::ObjRef<Camera>(this));
}

}  // namespace CV
