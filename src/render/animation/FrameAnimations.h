/*
 * Binds the generic player to sprites and meshes and declares the hooks in which the targets
 * differ. SpriteAnimation and ImageAnimation share one clip type through SpriteBaseAnimation,
 * while MeshAnimation has its own. Each player overrides UpdateAsset; the sprite renderer and mesh
 * players also override IsCanRender, and the image player has no visibility test. MeshSetter
 * stands apart from the players and has no clock.
 */
#pragma once
// The flip-book clips and players: sprites on a sprite renderer or a UI image, meshes on a
// mesh filter; and MeshSetter, which picks a mesh by name.
#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifiers.h"
#include "render/animation/CustomAnimation.h"

namespace CV::Animations {

// Adds just the type name to the template, which holds all the data and timing.
class SpriteAnimationClip : public AnimationClipBase<engine::render::Sprite> {
public:
    ENGINE_TYPE_NAME("CV.Animations.SpriteAnimationClip")
};

class MeshAnimationClip : public AnimationClipBase<engine::render::Mesh> {
public:
    ENGINE_TYPE_NAME("CV.Animations.MeshAnimationClip")
};

// The sprite players' base: what the sprite animation loader feeds clips into.
class SpriteBaseAnimation : public CustomAnimationBase<SpriteAnimationClip, engine::render::Sprite> {
public:
    ENGINE_TYPE_NAME("CV.Animations.SpriteBaseAnimation")
};

class SpriteAnimation : public SpriteBaseAnimation {
public:
    ENGINE_TYPE_NAME("CV.Animations.SpriteAnimation")
    engine::render::SpriteRenderer* SpriteRenderer();
    // Consulted for ordinary steps; forced updates from Pause and Stop(true) go past it.
    bool IsCanRender() override;
    // Takes the sprite off as well, where the base version stops and leaves the last frame
    // showing.
    void ClearRender() override;

protected:
    void UpdateAsset(engine::render::Sprite* sprite) override;

private:
    engine::ObjRef<engine::render::SpriteRenderer> m_SpriteRenderer;
};

// Besides placing sprites it acts as a mesh modifier, so that an image whose sprite is cleared
// doesn't fall back to drawing a plain shape.
class ImageAnimation : public SpriteBaseAnimation, public engine::ui::IMeshModifier {
public:
    ENGINE_TYPE_NAME("CV.Animations.ImageAnimation")
    engine::ui::Image* Image();
    bool Resizable() const { return m_Resizable; }
    void set_Resizable(bool v);
    bool useSpriteMesh() const { return m_useSpriteMesh; }
    // Stores the flag alone; it reaches the image at the next OnEnable, and a false value is not
    // passed on there.
    void set_useSpriteMesh(bool v) { m_useSpriteMesh = v; }
    void ClearRender() override;

    // An image without a sprite draws nothing.
    void ModifyMesh(engine::ui::VertexHelper& verts) override;
    void ModifyMesh(engine::ui::UIMesh& mesh) override;

protected:
    void OnEnable() override;
    void UpdateAsset(engine::render::Sprite* sprite) override;

private:
    engine::ObjRef<engine::ui::Image> m_Image;
    bool m_Resizable = false;
    bool m_useSpriteMesh = true;
};

// Keeps the base ClearRender, so clearing stops playback and leaves the last mesh on the filter.
class MeshAnimation : public CustomAnimationBase<MeshAnimationClip, engine::render::Mesh> {
public:
    ENGINE_TYPE_NAME("CV.Animations.MeshAnimation")
    engine::render::MeshFilter* MeshFilter();
    engine::render::MeshRenderer* MeshRenderer();
    bool IsCanRender() override;

protected:
    void UpdateAsset(engine::render::Mesh* mesh) override;

private:
    engine::ObjRef<engine::render::MeshFilter> m_MeshFilter;
    engine::ObjRef<engine::render::MeshRenderer> m_MeshRenderer;
};

class MeshSetter : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.Animations.MeshSetter")
    std::vector<engine::render::Mesh*> Meshes() const;
    void set_Meshes(const std::vector<engine::render::Mesh*>& meshes);
    engine::render::MeshFilter* MeshFilter();
    // The named mesh on the filter, or none for an unknown name.
    void SetMesh(const std::string& meshName);

protected:
    // Covers a list that was filled without set_Meshes, which builds the map itself.
    void Awake() override { BuildMap(); }

private:
    void BuildMap();
    std::vector<engine::ObjRef<engine::render::Mesh>> m_Meshes;
    engine::ObjRef<engine::render::MeshFilter> m_MeshFilter;
    // Built from m_Meshes by mesh name; a mesh renamed later is still found under its old name
    // until the next BuildMap.
    std::map<std::string, engine::ObjRef<engine::render::Mesh>> m_MeshDict;
};

void RegisterFrameAnimationTypes();
void RegisterFrameAnimationLua();

}  // namespace CV::Animations
