/*
 * Looks up controllers through a camera's brain, puts overlay cameras into a base camera's stack
 * and takes them out again, and turns a fixed horizontal field of view into a vertical one. The
 * attachment components work from lifecycle calls and skip quietly when a camera or its pipeline
 * data is missing. The field-of-view adaptors share one base, which recomputes when a setting or
 * the screen size changes and passes the result to OnFovChanged, where the derived class writes it
 * to its camera.
 */
#include "camera/CameraUtilities.h"

#include <algorithm>
#include <cmath>

#include "camera/VirtualCameraController.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Canvas.h"

namespace CV {

using engine::render::Camera;
using engine::render::CameraData;

namespace {
// Goes from the camera to its brain, to the brain's active virtual camera, to the component on it.
// An active camera that is not a VirtualCamera ends the search with null, as does a missing link
// on the way.
template <typename T>
T* FindOnActiveCamera(Camera* camera) {
    if (!camera) return nullptr;
    auto* brain = camera->GetComponent<engine::rig::CameraBrain>();
    if (!brain) return nullptr;
    auto* vcam = dynamic_cast<engine::rig::VirtualCamera*>(brain->ActiveVirtualCamera());
    return vcam ? vcam->GetComponent<T>() : nullptr;
}

// The stack of a camera with pipeline data; a camera without it has none.
CameraData* StackOf(Camera* camera) { return camera ? camera->GetComponent<CameraData>() : nullptr; }
}  // namespace

VirtualCameraController* CameraExtensions::FindController(Camera* camera) {
    return FindOnActiveCamera<VirtualCameraController>(camera);
}

VirtualCameraMoveController* CameraExtensions::FindMoveController(Camera* camera) {
    return FindOnActiveCamera<VirtualCameraMoveController>(camera);
}

void CameraExtensions::RenderSkybox(Camera* camera) {
    if (camera) camera->set_clearFlags(engine::render::CameraClearFlags::Skybox);
}

void CameraExtensions::RenderColor(Camera* camera) {
    if (camera) camera->set_clearFlags(engine::render::CameraClearFlags::SolidColor);
}

void CameraAttachment::Awake() {
    CameraData* data = StackOf(GetComponent<Camera>());
    if (!data) return;
    // Paths that find no object, or an object without a camera, are skipped. The StackContains
    // check keeps a path listed twice from adding its camera twice.
    for (const std::string& path : m_Paths) {
        engine::GameObject* go = engine::GameObject::Find(path);
        Camera* overlay = go ? go->GetComponent<Camera>() : nullptr;
        if (overlay && !data->StackContains(overlay)) data->AddToStack(overlay);
    }
}

void CameraChildAttachment::OnEnable() {
    Camera* main = Camera::main();
    if (!main) return;
    // OnDisable uses this reference rather than Camera::main(), so the camera leaves the stack it
    // was put into even if another camera has become the main one.
    m_AttachedCamera = main;
    CameraData* data = StackOf(main);
    Camera* own = GetComponent<Camera>();
    if (!data || !own || data->StackContains(own)) return;
    // With two cameras in the stack, index -3 becomes 0 and index 5 is logged and becomes 2, which
    // appends.
    int at = std::max(m_Index, 0);
    if (at > data->stackCount()) {
        engine::Debug::LogWarning("CameraChildAttachment on '" + gameObject()->name() + "': index " + std::to_string(m_Index) +
                                  " is past the stack of " + std::to_string(data->stackCount()) + ", appended at the end");
        at = data->stackCount();
    }
    data->InsertToStack(at, own);
}

void CameraChildAttachment::OnDisable() {
    if (CameraData* data = StackOf(m_AttachedCamera.Get()))
        if (Camera* own = GetComponent<Camera>()) data->RemoveFromStack(own);
}

void CameraChildBeforeAttachment::OnEnable() {
    Camera* main = Camera::main();
    if (!main) return;
    m_AttachedCamera = main;
    CameraData* data = StackOf(main);
    Camera* own = GetComponent<Camera>();
    if (!data || !own || data->StackContains(own)) return;
    auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    // With no parent canvas, or one drawn as a screen overlay, the name is not looked at and the
    // camera goes to the front of the stack.
    if (!canvas || canvas->renderMode() == engine::ui::RenderMode::ScreenSpaceOverlay) {
        data->InsertToStack(0, own);
        return;
    }
    // The first match wins: in a stack of A and B, the name B gives A, this camera, B. Without a
    // match the camera is not inserted.
    const std::vector<Camera*> stack = data->stackCameras();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (stack[i]->gameObject()->name() == m_CameraName) {
            data->InsertToStack(static_cast<int>(i), own);
            return;
        }
    }
}

void CameraChildBeforeAttachment::OnDisable() {
    if (CameraData* data = StackOf(m_AttachedCamera.Get()))
        if (Camera* own = GetComponent<Camera>()) data->RemoveFromStack(own);
}

void CameraHFovBaseAdaptor::Store(float& field, float v) {
    if (engine::Mathf::Approximately(field, v)) return;
    field = v;
    m_IsDirty = true;
}

void CameraHFovBaseAdaptor::LateUpdate() {
    if (m_IsDirty || engine::Screen::width() != m_ScreenWidth || engine::Screen::height() != m_ScreenHeight) OnResolutionChanged();
}

void CameraHFovBaseAdaptor::OnResolutionChanged() {
    // The flag and the size are stored before the early return, so an empty screen does not
    // trigger a recompute every frame.
    m_IsDirty = false;
    m_ScreenWidth = engine::Screen::width();
    m_ScreenHeight = engine::Screen::height();
    // An empty screen has no shape to keep.
    if (m_ScreenWidth <= 0 || m_ScreenHeight <= 0) return;
    // On a 1920 by 1080 screen the height is 100 * 1080 / 1920 = 56.25. A horizontal angle of 90
    // gives a focal length of 50, so the vertical angle is 2 * atan(56.25 / 100), about 58.7
    // degrees.
    const float sensorHeight = kHSensorSize * static_cast<float>(m_ScreenHeight) / static_cast<float>(m_ScreenWidth);
    const float focal = Camera::FieldOfViewToFocalLength(m_HorizontalFieldOfView, kHSensorSize);
    float vertical = 2 * std::atan(sensorHeight / (2 * focal)) * 180.0f / 3.14159265358979f;
    // The upper limit is raised to the lower one when they are crossed, because std::clamp is
    // undefined for a high bound below the low one. Limits of 60 and 40 give 60.
    vertical = std::clamp(vertical, m_MinFieldOfView, std::max(m_MinFieldOfView, m_MaxFieldOfView));
    OnFovChanged(vertical);
}

void CameraHFovAdaptor::OnFovChanged(float fov) {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    if (camera->orthographic())
        camera->set_orthographicSize(fov);
    else
        camera->set_fieldOfView(fov);
}

void VirtualCameraHFovAdaptor::OnFovChanged(float fov) {
    auto* vcam = GetComponent<engine::rig::VirtualCamera>();
    if (!vcam) return;
    engine::rig::LensSettings lens = vcam->m_Lens;
    if (lens.Orthographic)
        lens.OrthographicSize = fov;
    else
        lens.FieldOfView = fov;
    vcam->m_Lens = lens;
}

}  // namespace CV
