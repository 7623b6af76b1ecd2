/*
 * Shared scaffolding for the render tests: a fixture that runs a test player at 60 frames a
 * second, builds cameras and cube renderers, and cleans up afterwards. Tests create scene objects
 * through its helpers, hand them to Own, then call Step to run frames. The destructor resets the
 * static pipeline state first and destroys the owned objects last.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "support/TestPlayer.h"

namespace render_test {

using namespace engine;
using namespace engine::render;

// A unit cube centred on the origin.
inline Mesh* MakeCube(const std::string& name = "Cube") {
    auto* mesh = Object::Create<Mesh>(name);
    std::vector<Vector3> v;
    // The low three bits of i choose the sign on x, y and z. For example, i = 5 (binary 101) gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    mesh->set_vertices(v);
    mesh->SetTriangles({0, 1, 2, 2, 1, 3, 4, 6, 5, 5, 6, 7}, 0);
    return mesh;
}

inline bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) { return (a - b).magnitude() <= tolerance; }

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() { Screen::SetResolution(1080, 1920); }
    ~RenderFixture() override {
        RenderPipeline::Reset();
        RenderPipeline::beginCameraRendering().Clear();
        // Objects go in the order they were handed over. The player is a member, so it is still
        // alive while they are destroyed.
        for (Object* o : m_Objects) Object::DestroyImmediate(o);
    }

    Camera* MakeCamera(const std::string& name, float depth, int mask, const Vector3& position = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        auto* camera = go->AddComponent<Camera>();
        camera->set_depth(depth);
        camera->set_cullingMask(mask);
        return camera;
    }

    // The mesh and the material are already owned here, but the game object is not: the caller
    // passes it to Own.
    MeshRenderer* MakeRenderer(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        go->AddComponent<MeshFilter>()->set_sharedMesh(Own(MakeCube(name + ".mesh")));
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(Own(Object::Create<Material>(std::string("Unlit/Color"))));
        return r;
    }

    template <typename T>
    T* Own(T* object) {
        // The list is not checked for duplicates, so hand over each object once and do not destroy
        // it by hand.
        m_Objects.push_back(object);
        return object;
    }

    static std::vector<std::string> Names(const std::vector<DrawEntry>& list) {
        std::vector<std::string> out;
        for (const DrawEntry& e : list) {
            // An entry without a live renderer is named by its mesh with a "draw:" prefix, or
            // "draw:?" when it has no mesh either.
            if (Renderer* r = e.renderer.Get())
                out.push_back(r->gameObject()->name());
            else
                out.push_back(e.mesh ? "draw:" + e.mesh->name() : "draw:?");
        }
        return out;
    }

    void Step(int frames = 1) { m_Player.Step(frames); }

    testing_support::TestPlayer m_Player{1.0 / 60};
    std::vector<Object*> m_Objects;
};

}  // namespace render_test
