/*
 * Connects the flip-book players to the components they draw on, and lets MeshSetter swap a mesh
 * by name. The base player decides which frame is due and calls UpdateAsset, which puts it on the
 * sprite renderer, image or mesh filter. IsCanRender holds back unforced frame changes while the
 * target is out of view. Target components are looked up on first use and kept; without one, the
 * frame is dropped while clock and events go on.
 */
#include "render/animation/FrameAnimations.h"

namespace CV::Animations {

using engine::render::Mesh;
using engine::render::Sprite;

// ---- SpriteAnimation

engine::render::SpriteRenderer* SpriteAnimation::SpriteRenderer() {
    if (!m_SpriteRenderer.Get()) m_SpriteRenderer = engine::ObjRef(GetComponent<engine::render::SpriteRenderer>());
    return m_SpriteRenderer.Get();
}

bool SpriteAnimation::IsCanRender() {
    if (CullingType() == CustomAnimationCullingType::AlwaysAnimate) return true;
    engine::render::SpriteRenderer* r = SpriteRenderer();
    // A renderer without a sprite counts as able to render. It might otherwise never become
    // visible, and so never receive its first sprite.
    return r && (r->isVisible() || !r->sprite());
}

void SpriteAnimation::ClearRender() {
    Stop(false);
    if (engine::render::SpriteRenderer* r = SpriteRenderer()) r->set_sprite(nullptr);
}

void SpriteAnimation::UpdateAsset(Sprite* sprite) {
    if (engine::render::SpriteRenderer* r = SpriteRenderer()) r->set_sprite(sprite);
}

// ---- ImageAnimation

engine::ui::Image* ImageAnimation::Image() {
    if (!m_Image.Get()) m_Image = engine::ObjRef(GetComponent<engine::ui::Image>());
    return m_Image.Get();
}

// Turning the option on resizes the image at once; turning it off keeps the size it has.
void ImageAnimation::set_Resizable(bool v) {
    if (m_Resizable == v) return;
    m_Resizable = v;
    if (v)
        if (engine::ui::Image* image = Image()) image->SetNativeSize();
}

void ImageAnimation::OnEnable() {
    // The base goes first and may already start the default clip, so a sprite can be set before
    // the sprite mesh option is switched on.
    SpriteBaseAnimation::OnEnable();
    if (m_useSpriteMesh)
        if (engine::ui::Image* image = Image()) image->set_useSpriteMesh(true);
}

void ImageAnimation::ClearRender() {
    Stop(false);
    if (engine::ui::Image* image = Image()) {
        image->set_sprite(nullptr);
        // Asks for the vertices to be rebuilt, so that ModifyMesh gets to empty them now that the
        // sprite is gone.
        image->SetVerticesDirty();
    }
}

void ImageAnimation::UpdateAsset(Sprite* sprite) {
    engine::ui::Image* image = Image();
    if (!image) return;
    image->set_sprite(sprite);
    // Sprites of one clip may differ in size, so the image is fitted again with each frame set.
    if (m_Resizable) image->SetNativeSize();
}

void ImageAnimation::ModifyMesh(engine::ui::VertexHelper& verts) {
    engine::ui::Image* image = Image();
    if (image && !image->sprite()) verts.Clear();
}

void ImageAnimation::ModifyMesh(engine::ui::UIMesh& mesh) {
    engine::ui::Image* image = Image();
    if (image && !image->sprite()) mesh.Clear();
}

// ---- MeshAnimation

engine::render::MeshFilter* MeshAnimation::MeshFilter() {
    if (!m_MeshFilter.Get()) m_MeshFilter = engine::ObjRef(GetComponent<engine::render::MeshFilter>());
    return m_MeshFilter.Get();
}

engine::render::MeshRenderer* MeshAnimation::MeshRenderer() {
    if (!m_MeshRenderer.Get()) m_MeshRenderer = engine::ObjRef(GetComponent<engine::render::MeshRenderer>());
    return m_MeshRenderer.Get();
}

bool MeshAnimation::IsCanRender() {
    if (CullingType() == CustomAnimationCullingType::AlwaysAnimate) return true;
    engine::render::MeshRenderer* r = MeshRenderer();
    engine::render::MeshFilter* f = MeshFilter();
    // An empty filter has nothing to be seen, so it must let the first mesh through. Unlike the
    // sprite version, this works without a renderer while the filter is empty.
    return (r && r->isVisible()) || (f && !f->sharedMesh());
}

void MeshAnimation::UpdateAsset(Mesh* mesh) {
    if (engine::render::MeshFilter* f = MeshFilter()) f->set_sharedMesh(mesh);
}

// ---- MeshSetter

std::vector<Mesh*> MeshSetter::Meshes() const {
    std::vector<Mesh*> out;
    for (const auto& m : m_Meshes) out.push_back(m.Get());
    return out;
}

void MeshSetter::set_Meshes(const std::vector<Mesh*>& meshes) {
    m_Meshes.clear();
    // Null entries are kept in the list, so positions match what was passed in; BuildMap skips
    // them.
    for (Mesh* m : meshes) m_Meshes.emplace_back(m);
    BuildMap();
}

void MeshSetter::BuildMap() {
    m_MeshDict.clear();
    // Assignment lets the last mesh of a repeated name win, the reverse of the players' clip
    // cache, where the first one stays.
    for (const auto& ref : m_Meshes)
        if (Mesh* m = ref.Get()) m_MeshDict[m->name()] = ref;
}

engine::render::MeshFilter* MeshSetter::MeshFilter() {
    if (!m_MeshFilter.Get()) m_MeshFilter = engine::ObjRef(GetComponent<engine::render::MeshFilter>());
    return m_MeshFilter.Get();
}

void MeshSetter::SetMesh(const std::string& meshName) {
    engine::render::MeshFilter* filter = MeshFilter();
    if (!filter) return;
    auto it = m_MeshDict.find(meshName);
    filter->set_sharedMesh(it == m_MeshDict.end() ? nullptr : it->second.Get());
}

}  // namespace CV::Animations
