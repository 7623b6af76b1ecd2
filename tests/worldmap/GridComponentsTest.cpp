#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "support/TestPlayer.h"
#include "worldmap/grid/GridComponents.h"

using namespace CV::Grid;
using engine::GameObject;

namespace {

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
    EXPECT_EQ(DebugGrid::instance(), grid);

    grid->ShowGridDebug();
    EXPECT_TRUE(grid->m_GridRenderer.Get()->enabled());
    EXPECT_EQ(grid->m_SortingGroup.Get()->sortingOrder(), 100);
    grid->ToggleGridVisible();  // the root is active
    EXPECT_FALSE(grid->m_GridRenderer.Get()->enabled());
    EXPECT_EQ(grid->m_SortingGroup.Get()->sortingOrder(), -100);

    grid->m_Inited = true;
    grid->ClearGirdInfo();
    player.Step();
    EXPECT_EQ(labels->transform()->childCount(), 0);
    EXPECT_FALSE(grid->m_Inited);
    engine::Object::DestroyImmediate(root);
}

}  // namespace
