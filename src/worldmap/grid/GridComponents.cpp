/*
 * Shows and hides the debug overlay and sizes a tiled area. Show, hide, toggle and clear all end
 * in SetVisible, which switches the renderer and the sorting order together, while an area tile
 * takes its texture repeats and its scale from the same two numbers.
 */
#include "worldmap/grid/GridComponents.h"

#include "engine/core/Transform.h"
#include "engine/render/Shader.h"

namespace CV::Grid {

int DebugGrid::s_Id() {
    static const int id = engine::render::Shader::PropertyToID("_MainTex_ST");
    return id;
}

engine::render::MaterialPropertyBlock& DebugGrid::s_Block() {
    static engine::render::MaterialPropertyBlock block;
    return block;
}

void DebugGrid::SetVisible(bool visible, int order) {
    if (auto* renderer = m_GridRenderer.Get()) renderer->set_enabled(visible);
    if (auto* group = m_SortingGroup.Get()) group->set_sortingOrder(order);
}

void DebugGrid::HideGridDebug() { SetVisible(false, -100); }
void DebugGrid::ShowGridDebug() { SetVisible(true, 100); }

void DebugGrid::ToggleGridVisible() {
    const auto* root = m_Root.Get();
    if (root && root->activeSelf())
        HideGridDebug();
    else
        ShowGridDebug();
}

void DebugGrid::ClearGirdInfo() {
    if (auto* labelRoot = m_LabelRoot.Get()) {
        auto* t = labelRoot->transform();
        // Counts down so that removing a child cannot shift the ones still to be visited.
        for (int i = t->childCount() - 1; i >= 0; --i) engine::Object::Destroy(t->GetChild(i)->gameObject());
    }
    m_Labels.clear();
    m_Inited = false;
    HideGridDebug();
}

int OneAreaGrid::s_Id() { return DebugGrid::s_Id(); }

void OneAreaGrid::SetRowsAndClos(int rows, int cols) {
    if (auto* renderer = MeshRenderer.Get()) {
        // Loads the renderer's current block first, so writing the tiling does not drop other
        // properties set on it.
        renderer->GetPropertyBlock(m_Block);
        m_Block.SetVector(s_Id(), {static_cast<float>(rows), static_cast<float>(cols), 0, 0});
        renderer->SetPropertyBlock(m_Block);
    }
    transform()->set_localScale({static_cast<float>(rows), 1, static_cast<float>(cols)});
}

}  // namespace CV::Grid
