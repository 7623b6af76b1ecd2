/*
 * Keeps a shared array of billboard transforms and a map from transform id to array index, and
 * starts a parallel job that writes the main camera's rotation into them. Init must run first to
 * create the array and subscribe to the camera and quit events; enabling and disabling a billboard
 * then edits the array. The job works on that same array, so it is completed before an edit, a new
 * job or the disposal at quit. The second class needs none of this and copies the angles in its
 * own update.
 */
#include "render/Billboard.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"

namespace CV::Common {

using namespace engine;

namespace {

struct Lifetime {
    bool subscribed = false;
    bool quit = false;
};

Lifetime& State() {
    static Lifetime s;
    return s;
}

// Kept as one static object so that OnQuit hands Remove the same delegate that Init handed to Add.
const Delegate<void(rig::CameraBrain*)>& CameraHandler() {
    static const Delegate<void(rig::CameraBrain*)> s_Handler([](rig::CameraBrain* brain) { Billboard::OnCameraUpdated(brain); });
    return s_Handler;
}

const Delegate<void()>& QuitHandler() {
    static const Delegate<void()> s_Handler([] { Billboard::OnQuit(); });
    return s_Handler;
}

// The key is the transform's id, not the component's, because the array stores transforms and
// Unregister must find the key of a moved element from the array alone.
std::int64_t KeyOf(const Billboard* b) { return b->transform()->GetInstanceID(); }

}  // namespace

void Billboard::FitForward::Execute(int /*index*/, jobs::TransformAccess& transform) const { transform.set_rotation(rotation); }

jobs::TransformAccessArray& Billboard::s_TransformAccessArray() {
    static jobs::TransformAccessArray s_Array;
    return s_Array;
}

std::unordered_map<std::int64_t, int>& Billboard::s_TransformIndices() {
    static std::unordered_map<std::int64_t, int> s_Indices;
    return s_Indices;
}

jobs::JobHandle& Billboard::s_Handle() {
    static jobs::JobHandle s_Pending;
    return s_Pending;
}

void Billboard::CompletePending() { s_Handle().Complete(); }

bool Billboard::EnsureArray() {
    if (State().quit) return false;
    auto& array = s_TransformAccessArray();
    if (!array.isCreated()) array = jobs::TransformAccessArray(kInitialCapacity, -1);
    return true;
}

void Billboard::Init() {
    State().quit = false;  // a new run of the application
    // The quit flag has to be cleared before this line, since EnsureArray refuses while it is set.
    // The subscribed flag keeps a repeated Init from adding the handlers twice.
    if (!EnsureArray() || State().subscribed) return;
    rig::CameraBrain::CameraUpdatedEvent().Add(CameraHandler());
    Application::quitting().Add(QuitHandler());
    State().subscribed = true;
}

void Billboard::ResizeIfNecessary(int index) {
    auto& array = s_TransformAccessArray();
    // One doubling is enough because Register passes the current length, at most one past the last
    // slot: index 1024 with capacity 1024 gives 2048.
    if (index >= array.capacity()) array.set_capacity(array.capacity() * 2);
}

void Billboard::Register(Billboard* b) {
    // The registry is gone after quit; late enables change nothing.
    if (!b || !EnsureArray()) return;
    const std::int64_t k = KeyOf(b);
    auto& indices = s_TransformIndices();
    if (indices.count(k)) return;
    CompletePending();
    auto& array = s_TransformAccessArray();
    const int i = array.length();
    ResizeIfNecessary(i);
    array.Add(b->transform());
    indices[k] = i;
}

void Billboard::Unregister(Billboard* b) {
    if (!b || State().quit) return;
    const std::int64_t k = KeyOf(b);
    auto& indices = s_TransformIndices();
    auto it = indices.find(k);
    if (it == indices.end()) return;
    CompletePending();
    const int i = it->second;
    indices.erase(it);
    auto& array = s_TransformAccessArray();
    array.RemoveAtSwapBack(i);
    // Removal fills the hole with the last element, whose map entry must follow it. With four
    // entries, removing index 1 moves the one from index 3 to 1. If the last was removed, i equals
    // the new length and nothing moved.
    if (i < array.length())
        if (Transform* moved = array[i]) indices[moved->GetInstanceID()] = i;
}

int Billboard::IndexOf(const Billboard* b) {
    auto it = s_TransformIndices().find(KeyOf(b));
    return it == s_TransformIndices().end() ? -1 : it->second;
}

void Billboard::OnCameraUpdated(rig::CameraBrain* /*brain*/) {
    if (State().quit) return;
    CompletePending();
    s_Handle() = FitCameraForward();
}

jobs::JobHandle Billboard::FitCameraForward() {
    render::Camera* main = render::Camera::main();
    if (!main || !s_TransformAccessArray().isCreated()) return {};
    // The rotation is read here, when the job is scheduled, and the lambda copies the record
    // because this local is gone once the function returns.
    const FitForward job{main->transform()->rotation()};
    return jobs::ParallelForTransform(s_TransformAccessArray(),
                                      [job](int index, jobs::TransformAccess& t) { job.Execute(index, t); });
}

void Billboard::OnQuit() {
    s_TransformIndices().clear();
    CompletePending();
    // The array may be released only after the job using it has completed.
    s_TransformAccessArray().Dispose();
    rig::CameraBrain::CameraUpdatedEvent().Remove(CameraHandler());
    Application::quitting().Remove(QuitHandler());
    State().subscribed = false;
    State().quit = true;
}

}  // namespace CV::Common

namespace CV {

using namespace engine;

void CameraFacingBillboard::Start() {
    if (render::Camera* main = render::Camera::main()) m_cameraTransform = ObjRef<Transform>(main->transform());
}

void CameraFacingBillboard::Update() {
    // Without a camera at set-up, the first main camera that appears is followed.
    if (!m_cameraTransform.Get()) Start();
    if (Transform* cam = m_cameraTransform.Get()) transform()->set_eulerAngles(cam->eulerAngles());
}

}  // namespace CV
