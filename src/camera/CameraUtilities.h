#pragma once
// Small camera helpers: controller lookups and clear modes for the scripts, overlay cameras
// put into a base camera's stack, and adaptors that keep a horizontal field of view.
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

namespace engine::rig {
class VirtualCamera;
}

namespace CV {

class VirtualCameraController;
class VirtualCameraMoveController;

class CameraExtensions {
public:
    // Through the camera's brain and its active virtual camera; null anywhere on the way.
    static VirtualCameraController* FindController(engine::render::Camera* camera);
    static VirtualCameraMoveController* FindMoveController(engine::render::Camera* camera);
    static void RenderSkybox(engine::render::Camera* camera);
    static void RenderColor(engine::render::Camera* camera);
};

// On a base camera: appends the cameras found at m_Paths to its stack when it wakes.
class CameraAttachment : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.CameraAttachment")
    std::vector<std::string> m_Paths;

protected:
    void Awake() override;
};

// On an overlay camera: inserts it into the main camera's stack while enabled.
class CameraChildAttachment : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.CameraChildAttachment")
    int index() const { return m_Index; }
    void set_index(int v) { m_Index = v; }
    int m_Index = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ObjRef<engine::render::Camera> m_AttachedCamera;
};

// On an overlay camera: inserts it before the stack camera named m_CameraName while enabled.
class CameraChildBeforeAttachment : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.CameraChildBeforeAttachment")
    const std::string& cameraName() const { return m_CameraName; }
    void set_cameraName(std::string v) { m_CameraName = std::move(v); }
    std::string m_CameraName;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ObjRef<engine::render::Camera> m_AttachedCamera;
};

class CameraHFovBaseAdaptor : public engine::Behaviour {
public:
    static constexpr float kHSensorSize = 100;
    float horizontalFieldOfView() const { return m_HorizontalFieldOfView; }
    void set_horizontalFieldOfView(float v) { Store(m_HorizontalFieldOfView, v); }
    float minFieldOfView() const { return m_MinFieldOfView; }
    void set_minFieldOfView(float v) { Store(m_MinFieldOfView, v); }
    float maxFieldOfView() const { return m_MaxFieldOfView; }
    void set_maxFieldOfView(float v) { Store(m_MaxFieldOfView, v); }
    void SetDirty() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }
    virtual void OnResolutionChanged();

protected:
    void OnEnable() override { OnResolutionChanged(); }
    void OnDidApplyAnimationProperties() override { OnResolutionChanged(); }
    void LateUpdate() override;
    virtual void OnFovChanged(float fov) = 0;

private:
    void Store(float& field, float v);

    float m_HorizontalFieldOfView = 51;
    float m_MinFieldOfView = 0.001f;
    float m_MaxFieldOfView = 179;
    int m_ScreenWidth = 0, m_ScreenHeight = 0;
    bool m_IsDirty = false;
};

class CameraHFovAdaptor : public CameraHFovBaseAdaptor {
public:
    ENGINE_TYPE_NAME("CV.CameraHFovAdaptor")

protected:
    void OnFovChanged(float fov) override;
};

class VirtualCameraHFovAdaptor : public CameraHFovBaseAdaptor {
public:
    ENGINE_TYPE_NAME("CV.VirtualCameraHFovAdaptor")

protected:
    void OnFovChanged(float fov) override;
};

}  // namespace CV
