/*
 * Runs two grid components in a headless player: one that writes its row and column counts to a
 * renderer's property block and the object's scale, and one that switches a debug overlay on and
 * off. The first two tests wire the component fields by hand. The last fills them from a JSON
 * template, so the same fields must also resolve through references. Showing and hiding are
 * observed through the renderer's enabled flag and the sorting order. Frames are stepped where a
 * result is expected only after an update.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "support/TestPlayer.h"
#include "worldmap/grid/GridComponents.h"

using namespace CV::Grid;
using engine::GameObject;

namespace {

// The counts land in two places: (3, 5) fills the first two components of the shader vector, and
// the object is scaled to 3 along x and 5 along z with its height left at 1.
TEST(GridComponents, OneAreaGridRepeatsTheTexturePerCell) {
    testing_support::TestPlayer player;
    auto* go = GameObject::Create("area");
    auto* area = go->AddComponent<OneAreaGrid>();
    area->MeshRenderer = go->AddComponent<engine::render::MeshRenderer>();
    area->SetRowsAndClos(3, 5);
    engine::render::MaterialPropertyBlock block;
    area->MeshRenderer.Get()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetVector(OneAreaGrid::s_Id()), engine::Vector4(3, 5, 0, 0));
    EXPECT_EQ(go->transform()->localScale(), engine::Vector3(3, 1, 5));
    engine::Object::DestroyImmediate(go);
}

TEST(GridComponents, DebugGridShowsHidesAndClears) {
    testing_support::TestPlayer player;
    auto* root = GameObject::Create("debug");
    auto* labels = GameObject::Create("labels");
    labels->transform()->SetParent(root->transform());
    for (int i = 0; i < 3; ++i) GameObject::Create("label")->transform()->SetParent(labels->transform());
    auto* grid = root->AddComponent<DebugGrid>();
    grid->m_Root = root;
    grid->m_LabelRoot = labels;
    grid->m_SortingGroup = root->AddComponent<engine::render::SortingGroup>();
    grid->m_GridRenderer = root->AddComponent<engine::render::MeshRenderer>();
    // The instance is expected straight after AddComponent, with no frame stepped in between.
    EXPECT_EQ(DebugGrid::instance(), grid);

    grid->ShowGridDebug();
    EXPECT_TRUE(grid->m_GridRenderer.Get()->enabled());
    EXPECT_EQ(grid->m_SortingGroup.Get()->sortingOrder(), 100);
    grid->ToggleGridVisible();  // the root is active
    EXPECT_FALSE(grid->m_GridRenderer.Get()->enabled());
    EXPECT_EQ(grid->m_SortingGroup.Get()->sortingOrder(), -100);

    // Set by hand so that the check after the clear proves the flag was reset and not merely never
    // set.
    grid->m_Inited = true;
    grid->ClearGirdInfo();
    player.Step();
    EXPECT_EQ(labels->transform()->childCount(), 0);
    EXPECT_FALSE(grid->m_Inited);
    engine::Object::DestroyImmediate(root);
}

}  // namespace

#include "engine/content/GameObjectTemplate.h"
#include "engine/render/RenderTypes.h"

namespace {

// Ids and references form a graph across the tree: the root's component refers to ids 4 and 5,
// which are declared later among the children, so references must resolve forwards as well as
// backwards.
TEST(GridComponents, TemplatesFillTheOverlayAndItStartsHidden) {
    testing_support::TestPlayer player;
    engine::render::RegisterRenderTypes();
    RegisterGridTypes();
    std::string error;
    auto tree = engine::content::GameObjectTemplate::Parse(R"({"name": "Debug", "$id": 1, "components": [
        {"$type": "engine.render.SortingGroup", "$id": 2},
        {"$type": "engine.render.MeshRenderer", "$id": 3},
        {"$type": "CV.Grid.DebugGrid", "m_Root": {"$ref": 1}, "m_LabelRoot": {"$ref": 4},
         "m_SortingGroup": {"$ref": 2}, "m_GridRenderer": {"$ref": 3}, "m_Labels": [{"$ref": 5}]}],
      "children": [{"name": "Labels", "$id": 4, "children": [{"name": "Label", "components": [
        {"$type": "engine.render.MeshRenderer", "$id": 5},
        {"$type": "CV.Grid.OneAreaGrid", "MeshRenderer": {"$ref": 5}}]}]}]})",
                                                           "Debug", error);
    ASSERT_TRUE(tree) << error;
    auto* root = engine::content::Instantiate(*tree);
    ASSERT_NE(root, nullptr);
    auto* grid = root->GetComponent<DebugGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_Root.Get(), root);
    EXPECT_EQ(grid->m_GridRenderer.Get(), root->GetComponent<engine::render::MeshRenderer>());
    ASSERT_EQ(grid->m_Labels.size(), 1u);
    // Reached through the resolved label root, so a wrong m_LabelRoot fails here too.
    auto* label = grid->m_LabelRoot.Get()->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(grid->m_Labels[0].Get(), label->GetComponent<engine::render::MeshRenderer>());
    EXPECT_EQ(label->GetComponent<OneAreaGrid>()->MeshRenderer.Get(), label->GetComponent<engine::render::MeshRenderer>());
    // The overlay hides itself without a call from the test; one frame is enough for the renderer
    // to be off and the order to drop to -100.
    player.Step();
    EXPECT_FALSE(grid->m_GridRenderer.Get()->enabled());
    EXPECT_EQ(grid->m_SortingGroup.Get()->sortingOrder(), -100);
    engine::Object::DestroyImmediate(root);
}

}  // namespace
