/*
 * Gives render tests a small scene: a player stepped at 60 frames a second, a 1080 by 1920 screen
 * and one camera, with factories for renderers, textures and sprites. The factories record what
 * they create in two lists, through which the destructor destroys it. Static helpers then read
 * back the mesh a renderer shows or the vertices its builder holds.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "render/AdvancedRenderer.h"
#include "support/TestPlayer.h"

namespace world_render_test {

using namespace engine;
using namespace engine::render;

// A player with one camera at the origin looking along +z; world renderers go in front of it.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() {
        Screen::SetResolution(1080, 1920);
        camera = MakeCamera("Main", 0);
    }
    ~WorldFixture() override {
        // Objects go before assets, so no live renderer is left with a destroyed texture or
        // sprite.
        for (const auto& go : m_Objects) Object::DestroyImmediate(go.Get());
        for (const auto& o : m_Assets) Object::DestroyImmediate(o.Get());
        RenderPipeline::Reset();
    }

    Camera* MakeCamera(const std::string& name, float depth) {
        GameObject* go = Track(GameObject::Create(name));
        auto* c = go->AddComponent<Camera>();
        c->set_depth(depth);
        return c;
    }

    // An object in view with a mesh holder, a mesh renderer and the renderer T.
    template <typename T>
    T* MakeRenderer(const std::string& name = "World", const Vector3& position = {0, 0, 10}) {
        // The mesh components go on before T, so T can already find them when it is added.
        GameObject* go = Track(GameObject::Create(name));
        go->transform()->set_position(position);
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        return go->AddComponent<T>();
    }

    Texture2D* MakeTexture(int w = 256, int h = 256) { return Own(Object::Create<Texture2D>(w, h)); }
    Sprite* MakeSprite(float w, float h, float ppu = 100, const Vector4& border = {}) {
        // The texture is 256 by 256, so w and h must not exceed 256. It is recorded in m_Assets
        // before the sprite that uses it.
        return Own(Sprite::Create(MakeTexture(), Rect(0, 0, w, h), {0.5f, 0.5f}, ppu, border));
    }

    template <typename T>
    T* Own(T* o) {
        m_Assets.emplace_back(o);
        return o;
    }
    GameObject* Track(GameObject* go) {
        m_Objects.emplace_back(go);
        return go;
    }

    static const Mesh* ShownMesh(CV::AdvancedRenderer* r) {
        MeshFilter* f = r->GetComponent<MeshFilter>();
        // A missing filter gives null, which ShownVertexCount turns into 0.
        return f ? f->sharedMesh() : nullptr;
    }
    static int ShownVertexCount(CV::AdvancedRenderer* r) {
        const Mesh* m = ShownMesh(r);
        return m ? m->vertexCount() : 0;
    }
    // The builder's vertices after the last rebuild.
    static const std::vector<ui::UIVertex>& Built(CV::AdvancedRenderer* r) { return r->vertexHelper()->vertices(); }

    void Step(int frames = 1) { player.Step(frames); }

    // As a member, the player outlives the destructor's body, where the objects are destroyed.
    testing_support::TestPlayer player{1.0 / 60};
    Camera* camera = nullptr;

private:
    std::vector<ObjRef<GameObject>> m_Objects;
    std::vector<ObjRef<Object>> m_Assets;
};

// The bound is inclusive, and a NaN on either side gives false.
inline bool Near(float a, float b, float tolerance = 1e-4f) { return std::fabs(a - b) <= tolerance; }

}  // namespace world_render_test
