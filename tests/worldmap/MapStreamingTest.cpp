// Decoration streaming around the window, with templates from a bundle written in the test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/BundleWriter.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/core/GameObject.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"
#include "worldmap/landmap/AOIController.h"
#include "worldmap/landmap/MapHelper.h"

namespace {

using namespace CV::LandMap;
using engine::Vector3Int;

// The content system, the AOI index and the TileRenderer tables are static and outlive a test, so
// this fixture clears the first two on both sides of each test. A test fills m_Map with Instance
// and Tile, calls Load, then moves the window with Look and lets time pass with Frame or Settle.
class MapStreaming : public ::testing::Test {
protected:
    MapStreaming() {
        engine::content::Content::Shutdown();
        AOIDataManager::ResetIndex();
        AddBundle();
        m_Root = engine::GameObject::Create("Content");
    }
    // The controller is released while the content system is still up, before the state it worked
    // with is torn down.
    ~MapStreaming() override {
        m_Controller.Release();
        engine::content::Content::Shutdown();
        AOIDataManager::ResetIndex();
    }

    // Builds the bundle in memory, writes it under the content path, then registers a catalog
    // whose asset entries point to it by the key "deco.bundle". An entry whose bundle key differs
    // from the one in "bundles" would not lead to this file.
    void AddBundle() {
        engine::content::BundleWriter writer("deco");
        std::string error;
        auto catalog = nlohmann::json::parse(R"({"m_LocatorId": "Deco",
            "bundles": [{"key": "deco.bundle", "internalId": "{ContentPath}/deco.bundle",
                         "provider": "engine.content.AssetBundleProvider"}], "assets": []})");
        for (const char* name : {"Deco/Tree", "Deco/Rock"}) {
            EXPECT_TRUE(writer.Add(name, "template", std::string(R"({"name": ")") + name + "\"}", error)) << error;
            catalog["assets"].push_back({{"keys", {name}}, {"type", "template"}, {"bundle", "deco.bundle"},
                                         {"provider", "engine.content.BundledAssetProvider"}});
        }
        std::vector<std::byte> bytes;
        EXPECT_TRUE(writer.Build(bytes, error)) << error;
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "deco.bundle",
                                               std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        engine::content::ContentCatalogData data;
        data.Read(catalog);
        engine::content::Content::AddResourceLocator(data.CreateLocator());
    }

    // A 100 x 100 map of 10 x 10 grids without border or offsets: tile (x, y) is map cell
    // (x - 50, y - 50).
    void Load() {
        m_Map.m_MapId = 1;
        m_Map.m_MapSize = {100, 100};
        m_Map.m_AOIGridSize = {10, 10};
        m_Controller.Init(m_Map, m_Root->transform());
    }
    // The three rows form a matrix with no rotation and scale 1; the fourth column is the
    // translation, so the instance stands at (x, 0, z).
    void Instance(int id, const std::string& guid, float x = 0.5f, float z = 0.5f) {
        InstanceData d;
        d.InstanceId = id;
        d.Guid = guid;
        d.MatrixR0 = {1, 0, 0, x};
        d.MatrixR1 = {0, 1, 0, 0};
        d.MatrixR2 = {0, 0, 1, z};
        m_Map.m_InstanceDatas.push_back(d);
    }
    void Tile(int x, int y, std::vector<int> instances, int type = 0) {
        m_Map.m_TileDatas.push_back({MapHelper::BuildTileId(x, y), type, std::move(instances)});
    }
    // Takes a tile and passes the cell: with the 100-tile map centred on 0, tile 3 becomes cell
    // -47.
    void Look(int tileX, int tileY) { m_Controller.OnViewportCellChanged(Vector3Int(tileX - 50, 0, tileY - 50)); }
    void Frame() {
        m_Controller.Update();
        m_Player.Step();
    }
    // Twenty frames leave room for both the five-a-frame budget and the loads: twelve instances
    // need three updates to start, and the rest let them finish.
    void Settle() {
        for (int i = 0; i < 20; ++i) Frame();
    }
    // An id can be in the table without a live object, so entries are counted by what Get()
    // returns and not by the size of the table.
    static int Spawned() {
        int n = 0;
        for (auto& [id, object] : TileRenderer::s_InstanceId2Objects) n += object.Get() ? 1 : 0;
        return n;
    }
    static engine::GameObject* Object(int id) {
        auto it = TileRenderer::s_InstanceId2Objects.find(id);
        return it == TileRenderer::s_InstanceId2Objects.end() ? nullptr : it->second.Get();
    }

    // Declared first, so the player exists before the constructor body writes the bundle and is
    // destroyed after the controller.
    testing_support::TestPlayer m_Player{1.0 / 60};
    engine::GameObject* m_Root = nullptr;
    MapData m_Map;
    AOIController m_Controller;
};

// All twelve tiles lie in grid (0, 0), so one window asks for them together and only the frame
// budget spreads them out.
TEST_F(MapStreaming, TwelveInstancesLoadFiveFiveTwoAndShareOneHandlePerTemplate) {
    for (int i = 0; i < 12; ++i) {
        Instance(i, i < 2 ? "Deco/Rock" : "Deco/Tree", static_cast<float>(i), 2.0f);
        Tile(i % 10, i / 10, {i});
    }
    Load();
    Look(3, 3);
    std::vector<std::size_t> started;
    for (int i = 0; i < 3; ++i) {
        // The player is not stepped here, so the flags count loads that were started, not objects
        // that have appeared.
        m_Controller.Update();
        started.push_back(TileRenderer::s_InstanceLoadedFlags.size());
    }
    EXPECT_EQ(started, (std::vector<std::size_t>{5, 10, 12}));
    // The count is per instance using the template: ids 0 and 1 are rocks, the other ten are
    // trees.
    EXPECT_EQ(TileRenderer::s_Guid2References.at("Deco/Rock").ReferenceCount, 2);
    EXPECT_EQ(TileRenderer::s_Guid2References.at("Deco/Tree").ReferenceCount, 10);
    Settle();
    EXPECT_EQ(Spawned(), 12);
    ASSERT_NE(Object(3), nullptr);
    EXPECT_EQ(Object(3)->transform()->parent(), m_Root->transform());
    EXPECT_NEAR(Object(3)->transform()->position().x, 3.0f, 1e-5f);
    // The matrix has y = 0, so the 0.15 is a lift added when the object is placed.
    EXPECT_NEAR(Object(3)->transform()->position().y, 0.15f, 1e-5f);
    EXPECT_NEAR(Object(3)->transform()->position().z, 2.0f, 1e-5f);

    // A far jump: nine new grids take over the nine renderers; decorations go 5 a frame.
    Look(75, 75);
    const auto& renderers = m_Controller.GetAOIRendererManager()->GridRenderers();
    // No Update has run since the jump: the renderers are already keyed by the new grid ids, while
    // the decorations still wait for their turn.
    EXPECT_EQ(renderers.size(), 9u);
    for (int id : m_Controller.GetAOIDataManager()->CurrentMapAOIGridIds()) EXPECT_TRUE(renderers.contains(id)) << id;
    m_Controller.Update();
    // Removal has the same budget as loading: 12 - 5 = 7, then 2, then 0.
    EXPECT_EQ(Spawned(), 7);
    m_Controller.Update();
    m_Controller.Update();
    EXPECT_EQ(Spawned(), 0);
    EXPECT_TRUE(TileRenderer::s_Guid2References.empty());
}

TEST_F(MapStreaming, SharedDecorationLivesWhileAnyOfItsTilesIsShown) {
    Instance(1, "Deco/Tree");
    Tile(9, 5, {1});   // grid (0, 0)
    Tile(10, 5, {1});  // grid (1, 0)
    Load();
    Look(5, 5);
    Settle();
    EXPECT_EQ(Spawned(), 1);
    // Two shown tiles name the instance, which gives two references but a single object.
    EXPECT_EQ(TileRenderer::s_InstanceReferenceCounts.at(1), 2);
    // Window centred on grid (2, 0): grid (1, 0) stays, grid (0, 0) leaves.
    Look(25, 5);
    Settle();
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(TileRenderer::s_InstanceReferenceCounts.at(1), 1);
    // Centred on grid (3, 0), the window starts at grid (2, 0), so the last tile holding the
    // instance leaves.
    Look(35, 5);
    Settle();
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(MapStreaming, AwayAndBackCancelsAndRemovalWhileLoadingSpawnsNothing) {
    Instance(1, "Deco/Tree");
    Tile(5, 5, {1});
    Load();
    Look(5, 5);
    Settle();
    engine::GameObject* first = Object(1);
    ASSERT_NE(first, nullptr);
    // With no Update between the two moves, the removal and the new request cancel out. The same
    // pointer afterwards shows that the object was kept and not spawned again.
    Look(55, 55);
    Look(5, 5);
    Settle();
    EXPECT_EQ(Object(1), first);

    // Away: destroyed; back: a load starts; away again before it ends: nothing spawns.
    Look(55, 55);
    m_Controller.Update();
    EXPECT_EQ(Spawned(), 0);
    Look(5, 5);
    m_Controller.Update();
    EXPECT_TRUE(TileRenderer::s_InstanceLoadedFlags.contains(1));
    Look(55, 55);
    m_Controller.Update();
    EXPECT_FALSE(TileRenderer::s_InstanceLoadedFlags.contains(1));
    // These frames give the abandoned load time to end; its result must not bring the object back.
    Settle();
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(MapStreaming, FailedTemplateAndMissingRecordUseTheBudgetAndDropTheReference) {
    Instance(1, "Deco/Nowhere");
    Tile(5, 5, {1, 2});  // 2 has no instance record
    Load();
    testing_support::LogCapture log;
    Look(5, 5);
    m_Controller.Update();
    // Both ids take a place in the first frame's budget, although neither can ever spawn.
    EXPECT_EQ(TileRenderer::s_InstanceLoadedFlags.size(), 2u);
    Settle();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Load Asset Failed"));
    EXPECT_FALSE(TileRenderer::s_Guid2References.contains("Deco/Nowhere"));
    EXPECT_FALSE(TileRenderer::s_InstanceLoadedFlags.contains(1));
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(MapStreaming, OverlayHidesTypedTilesDecorationsAndTheTrashForgetsZeroCounts) {
    Instance(1, "Deco/Tree");
    Instance(2, "Deco/Tree");
    Instance(3, "Deco/Tree");
    Tile(5, 5, {1}, 7);
    Tile(6, 5, {2}, 8);
    Tile(40, 40, {3}, 7);  // outside the window: spawns later
    Load();
    auto* data = m_Controller.GetAOIDataManager();
    data->SetOverlayType(7);
    Look(5, 5);
    Settle();
    // The map index's MapTileIdOffset is (-1, -1) here, so the block starts one tile up-right.
    m_Controller.Overlay(true, 6, 6, 1);
    m_Controller.Overlay(true, 6, 6, 1000000000);
    EXPECT_EQ(data->OverlayInstance().at(1), 2);
    EXPECT_FALSE(data->OverlayInstance().contains(2));  // type 8 is not hidden
    // Instance 3 has no object yet, so the counts come from the tile data and not from what is
    // spawned.
    EXPECT_EQ(data->OverlayInstance().at(3), 1);
    // This takes instance 1 from 2 to 1, and the block of size 0 below changes nothing, so it
    // stays hidden.
    m_Controller.Overlay(false, 6, 6, 1);
    m_Controller.Overlay(false, 0, 0, 0);
    Frame();
    EXPECT_FALSE(Object(1)->activeSelf());
    EXPECT_TRUE(Object(2)->activeSelf());

    m_Controller.Overlay(false, 6, 6, 1000000000);
    // The entry remains at zero until the next frame, which shows the object and drops the entry.
    EXPECT_EQ(data->OverlayInstance().at(1), 0);
    Frame();
    EXPECT_TRUE(Object(1)->activeSelf());
    EXPECT_TRUE(data->RemoveInstances().contains(1));
    EXPECT_FALSE(data->OverlayInstance().contains(1));
    m_Controller.Overlay(false, 6, 6, 1);  // no count: nothing
    EXPECT_FALSE(data->OverlayInstance().contains(1));

    // A hidden instance spawned later spawns inactive; clearing shows it.
    m_Controller.Overlay(true, 41, 41, 1);
    Frame();
    Look(40, 40);
    Settle();
    ASSERT_NE(Object(3), nullptr);
    EXPECT_FALSE(Object(3)->activeSelf());
    m_Controller.ClearOverlay();
    // No frame runs in between: clearing shows hidden objects at once.
    EXPECT_TRUE(Object(3)->activeSelf());
    EXPECT_TRUE(data->OverlayInstance().empty());
}

}  // namespace
