#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "environment/EnvironmentTypes.h"
#include "support/TestPlayer.h"

namespace environment_test {

using namespace engine;
using namespace engine::render;

inline bool Near(const Color& a, const Color& b, float eps = 1e-5f) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps && std::fabs(a.a - b.a) <= eps;
}
inline bool Near(const Vector4& a, const Vector4& b, float eps = 1e-5f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
}

// A player with the environment's statics cleared; objects made here go with the test.
class EnvFixture : public ::testing::Test {
protected:
    EnvFixture() {
        Screen::SetResolution(1080, 1920);
        VorelRP::ResetEnvironment();
        VorelRP::RegisterEnvironmentTypes();
    }
    ~EnvFixture() override {
        for (auto& go : m_Objects)
            if (go) Object::DestroyImmediate(go.Get());
        for (auto& o : m_Owned)
            if (o) Object::DestroyImmediate(o.Get());
        RenderPipeline::Reset();
        VorelRP::ResetEnvironment();
        device::SystemInfo::Reset();
        Application::set_platform(RuntimePlatform::LinuxPlayer);
    }

    GameObject* Make(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        m_Objects.emplace_back(go);
        return go;
    }
    // A loose object (asset, mesh, material) that goes with the test.
    template <typename T>
    T* Own(T* object) {
        m_Owned.emplace_back(object);
        return object;
    }
    template <typename T>
    T* Add(const std::string& name) {
        return Make(name)->AddComponent<T>();
    }
    // The names of the frame log's entries of a kind, in order.
    static std::vector<std::string> Logged(GlobalKind kind) {
        std::vector<std::string> out;
        for (const GlobalWrite& w : Shader::frameLog())
            if (w.kind == kind) out.push_back(w.name);
        return out;
    }
    // Writes of a name in the frame in progress, or in the last finished frame.
    static int CountWrites(const std::string& name, bool lastFrame = false) {
        int n = 0;
        for (const GlobalWrite& w : lastFrame ? Shader::lastFrameLog() : Shader::frameLog()) n += w.name == name;
        return n;
    }
    void Step(int frames = 1) { m_Player.Step(frames); }

    testing_support::TestPlayer m_Player{1.0 / 20};
    std::vector<ObjRef<GameObject>> m_Objects;
    std::vector<ObjRef<Object>> m_Owned;
};

}  // namespace environment_test
