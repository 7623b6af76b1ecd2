// The map controller in a headless scene: loads its map data from a bundle, builds the first
// window, answers the scripts and reports clicks, all stepped frame by frame.
#include <gtest/gtest.h>

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/content/BundleWriter.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/landmap/MapController.h"

namespace {

using namespace CV::LandMap;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;

// Builds a 100 x 100 map with one decoration and one recorded tile. Id 500050 is tile (50, 50),
// since 50 * 10000 + 50 = 500050, and it has type 4 while other tiles fall back to type 1. The
// grid argument is pasted in as raw JSON, which lets a caller produce a map that the reader
// refuses.
std::string Map(int id, const std::string& grid = "[10, 10]") {
    return R"({"$type": "CV.LandMap.MapData", "m_MapId": )" + std::to_string(id) +
           R"(, "m_MapSize": [100, 100], "m_AOIGridSize": )" + grid +
           R"(, "m_EdgeSize": [0, 0], "m_LBOffset": [0, 0], "m_TerrainAOIOffset": [0, 0], "m_EdgeTileType": 0,
              "m_DefaultTileType": 1, "m_InstanceDatas": [{"InstanceId": 1, "Type": 0, "Guid": "Deco/Tree",
              "MatrixR0": [1, 0, 0, 0.5], "MatrixR1": [0, 1, 0, 0], "MatrixR2": [0, 0, 1, 0.5]}],
              "m_TileDatas": [{"Id": 500050, "Type": 4, "InstanceIds": [1]}]})";
}

// Sets up a content bundle with three maps and a decoration, a camera and a controller that is
// wired but not loaded. Each test starts the load itself and steps frames until it is done.
class MapControllerScene : public ::testing::Test {
protected:
    MapControllerScene() {
        // Content and the map index are shared by the whole process, so both are emptied before
        // and after each test; otherwise the index of an earlier map would answer for this one.
        engine::content::Content::Shutdown();
        AOIDataManager::ResetIndex();
        CV::RegisterWorldmapLua();
        engine::Screen::SetResolution(800, 600);
        engine::content::BundleWriter writer("map");
        std::string error;
        auto catalog = nlohmann::json::parse(R"({"m_LocatorId": "Map",
            "bundles": [{"key": "map.bundle", "internalId": "{ContentPath}/map.bundle",
                         "provider": "engine.content.AssetBundleProvider"}], "assets": []})");
        const std::vector<std::tuple<std::string, std::string, std::string>> assets = {
            {"Map/World", "json", Map(1)}, {"Map/Other", "json", Map(2)}, {"Map/Broken", "json", Map(3, "[0, 10]")},
            {"Deco/Tree", "template", R"({"name": "Tree"})"}};
        // Each asset is entered twice under the same name, in the bundle and in the catalog; the
        // catalog entry is what leads from the key to the bundle.
        for (const auto& [name, type, bytes] : assets) {
            EXPECT_TRUE(writer.Add(name, type, bytes, error)) << error;
            catalog["assets"].push_back({{"keys", {name}}, {"type", type}, {"bundle", "map.bundle"},
                                         {"provider", "engine.content.BundledAssetProvider"}});
        }
        std::vector<std::byte> bytes;
        EXPECT_TRUE(writer.Build(bytes, error)) << error;
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "map.bundle",
                                               std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        engine::content::ContentCatalogData data;
        data.Read(catalog);
        engine::content::Content::AddResourceLocator(data.CreateLocator());

        m_CameraObject = engine::GameObject::Create("Map Camera");
        m_Camera = m_CameraObject->AddComponent<engine::render::Camera>();
        // From (0, 20, -20), pitched down 45 degrees, the camera looks at the origin. The distance
        // is sqrt(20 * 20 + 20 * 20) = sqrt(800), about 28.3, which is the default zoom below and
        // lies inside the range 10 to 40.
        m_CameraObject->transform()->set_position(Vector3(0, 20, -20));
        m_CameraObject->transform()->set_eulerAngles(Vector3(45, 0, 0));
        m_Interaction = m_CameraObject->AddComponent<MapInteractableController>();
        m_Interaction->SetSceneCamera(m_Camera);
        m_Interaction->m_CameraZoomRange = {10, 40};
        m_Interaction->m_DefaultCameraZoom = std::sqrt(800.0f);

        m_MapObject = engine::GameObject::Create("World Map");
        m_Content = engine::GameObject::Create("Content");
        m_Controller = m_MapObject->AddComponent<MapController>();
        m_Controller->m_InteractbleControler = m_Interaction;
        m_Controller->m_MapMesh = m_MapObject->transform();
        m_Controller->m_ContentRoot = m_Content->transform();
        m_Controller->m_camera = m_Camera;
        m_Controller->m_MapDataAddress = "Map/World";
    }
    // The controller is released while its map object, content root and camera still exist, and
    // the content system goes last. A test that destroys the map object itself must set both
    // pointers to null, or it would be destroyed twice here.
    ~MapControllerScene() override {
        if (m_Controller) m_Controller->Release();
        if (m_MapObject) engine::Object::DestroyImmediate(m_MapObject);
        engine::Object::DestroyImmediate(m_CameraObject);
        engine::Object::DestroyImmediate(m_Content);
        engine::content::Content::Shutdown();
        AOIDataManager::ResetIndex();
    }

    // Declared first, so the player exists before the constructor body creates objects and
    // outlives the clean-up in the destructor body.
    testing_support::TestPlayer m_Player{1.0 / 60};
    engine::GameObject* m_CameraObject = nullptr;
    engine::GameObject* m_MapObject = nullptr;
    engine::GameObject* m_Content = nullptr;
    engine::render::Camera* m_Camera = nullptr;
    MapInteractableController* m_Interaction = nullptr;
    MapController* m_Controller = nullptr;
};

// Follows one controller through its life: unloaded defaults, a load started from Lua, coordinate
// and viewport queries, a streamed decoration, a tap and a second load. The steps build on each
// other, so their order matters.
TEST_F(MapControllerScene, ScriptsLoadTheMapHearInitedReadTheCoordAndHearAClick) {
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    env.DoString(R"(
        probe = {inited = 0, clicks = {}}
        local c = CV.LandMap.MapController.Instance
        probe.before = string.format("%d %d", c.AOICenterGridId, #c.AOIGridIds)
        c.InitedCallback:Add(function() probe.inited = probe.inited + 1 end)
        c.OnMapClickEvent:Add(function(t, type) table.insert(probe.clicks, string.format("%d,%d:%d", t.x, t.y, type)) end)
        c:Init()
    )", "setup");
    // Before the load the centre grid id is INT_MIN and not 0, because 0 is the valid id of grid
    // (0, 0).
    EXPECT_EQ(env.DoString("return probe.before", "read")[0].As<std::string>(), std::to_string(INT_MIN) + " 0");
    m_Controller->OnViewportCellChanged(Vector3Int(3, 0, 4));  // before load: only stored
    for (int i = 0; i < 10; ++i) m_Player.Step();
    EXPECT_EQ(env.DoString("return probe.inited", "read")[0].As<int>(), 1);
    // With a centre offset of -50, tile 50 begins at map position 0 and its middle is 0.5, while
    // the land query with a last argument of 2 answers 1.0. The window is the centre grid and its
    // eight neighbours, hence 9 ids. The coordinate is still (0, 0) although the window is already
    // centred on 5005.
    EXPECT_EQ(env.DoString(R"(
        local c = CV.LandMap.MapController.Instance
        local x, y = c:GetMapCoordXY()
        local px, pz = c:GetMapPositionByTilePosition(50, 50, 3)
        local cx, cz = c:GetMapCenterPositionByLand(50, 50, 2)
        return string.format("%d %d %d %d %.1f %.1f %.1f %.1f %d", x, y, c.AOICenterGridId, #c.AOIGridIds, px, pz, cx, cz,
            c:GetTileType(50, 50)))", "read")[0].As<std::string>(),
              "0 0 5005 9 0.5 0.5 1.0 1.0 4");
    // The first window came from the cell stored before load: (3, 4) is tile (53, 54), grid (5, 5).
    EXPECT_EQ(m_Controller->GetMapCoord(), Vector2Int(0, 0));
    m_Controller->OnViewportCellChanged(Vector3Int(3, 0, 4));
    // The same cell as before the load now also sets the coordinate: 3 + 50 = 53 and 4 + 50 = 54.
    EXPECT_EQ(m_Controller->GetMapCoord(), Vector2Int(53, 54));
    EXPECT_EQ(m_Controller->ViewportConcers().size(), 4u);
    EXPECT_TRUE(m_Controller->IsAOIGridInViewport(5005));
    EXPECT_TRUE(m_Controller->IsInViewport(50, 50, 1));
    EXPECT_FALSE(m_Controller->IsInViewport(90, 90, 1));
    EXPECT_TRUE(m_Controller->IsLineRelativeTileViewport(50, 50, 51, 51));
    EXPECT_TRUE(m_Controller->IsLineGridRelativeTileNPG(55, 0, 55, 99));  // a vertical segment crossing the circle
    // This segment is vertical too, but it runs along the map's left border, far from the view
    // around tile (53, 54).
    EXPECT_FALSE(m_Controller->IsLineGridRelativeTileNPG(0, 0, 0, 99));

    // The decoration of the centre tile streams in.
    for (int i = 0; i < 10; ++i) m_Player.Step();
    // The map holds a single instance, so exactly one child is expected once its template has
    // loaded.
    EXPECT_EQ(m_Content->transform()->childCount(), 1);

    m_Player.Step();  // past any pinch end frame
    engine::ui::PointerEventData tap(nullptr);
    // The middle of the 800 x 600 screen looks at the map origin, which is where tile (50, 50)
    // begins. That is the one recorded tile, so the click reports its type 4 and not the default
    // 1.
    tap.position = {400, 300};
    m_Controller->SimulteClick(tap);
    EXPECT_EQ(env.DoString("return probe.clicks[1]", "read")[0].As<std::string>(), "50,50:4");

    // A second load of another asset raises the callback again and keeps the index.
    m_Controller->Init("Map/Other");
    for (int i = 0; i < 10; ++i) m_Player.Step();
    EXPECT_EQ(env.DoString("return probe.inited", "read")[0].As<int>(), 2);
    // Map/Other carries id 2, so an id of 1 shows that the index was not rebuilt for it.
    EXPECT_EQ(AOIDataManager::m_MapId, 1);
}

// Covers the three states of the list a script holds: unloaded, following the window, and
// outliving its controller.
TEST_F(MapControllerScene, ScriptsKeepALiveListOfTheWindowsGridIds) {
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    // Runs a chunk and returns its first result as text. The chunks share one environment, so the
    // global ids set by one of them is still there for the later ones.
    auto run = [&](const char* chunk) { return env.DoString(chunk, "probe")[0].As<std::string>(); };
    // Before load: a new empty list on each read.
    EXPECT_EQ(run(R"(
        local c = CV.LandMap.MapController.Instance
        local a, b = c.AOIGridIds, c.AOIGridIds
        return string.format("%s %d %d %s", tostring(a == b), a.Count, #b, tostring(a:Contains(0)))
    )"), "false 0 0 false");
    m_Controller->Init();
    m_Controller->OnViewportCellChanged(Vector3Int(3, 0, 4));
    for (int i = 0; i < 3; ++i) m_Player.Step();
    // The centre grid comes first in the list, and 4004 is the lower corner of the window that
    // spans grids 4 to 6 on both axes.
    EXPECT_EQ(run(R"(
        local c = CV.LandMap.MapController.Instance
        ids = c.AOIGridIds
        return string.format("%s %d %d %s", tostring(ids == c.AOIGridIds), #ids, ids:Get(0), tostring(ids:Contains(4004)))
    )"), "true 9 5005 true");
    // The kept list follows the window; reads past its end are errors.
    m_Controller->OnViewportCellChanged(Vector3Int(23, 0, 4));
    // Cell 23 is tile 73, which lies in grid 7, while the other axis stays in grid 5. The script
    // does not fetch the list again; the one it kept already shows the new centre.
    EXPECT_EQ(run("return string.format('%d %d', ids:Get(0), ids.Count)"), "7005 9");
    // Indices start at 0, so with nine entries 9 is the first one past the end.
    EXPECT_THROW(env.DoString("return ids:Get(9)", "probe"), std::exception);
    // Kept past the controller, it reads as empty.
    m_Controller->Release();
    // Destroyed inside the test because the script's list has to outlive it; the pointers are then
    // cleared so that the fixture skips them.
    engine::Object::DestroyImmediate(m_MapObject);
    m_MapObject = nullptr;
    m_Controller = nullptr;
    EXPECT_EQ(run("return string.format('%d %s', #ids, tostring(ids:Contains(7005)))"), "0 false");
}

// One address leads to a map whose grid width is 0 and the other is not in the catalog. Both must
// end in the same error text, with no inited callback and the unloaded defaults in place.
TEST_F(MapControllerScene, ABrokenOrMissingMapIsReportedAndTheControllerStaysUnloaded) {
    for (const char* address : {"Map/Broken", "Map/Nowhere"}) {
        testing_support::LogCapture log;
        int inited = 0;
        m_Controller->InitedCallback().Add([&] { ++inited; });
        m_Controller->Init(address);
        for (int i = 0; i < 10; ++i) m_Player.Step();
        EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("Load MapData Failed By [") + address + "]!")) << address;
        EXPECT_EQ(inited, 0);
        EXPECT_EQ(m_Controller->AOICenterGridId(), INT_MIN);
        // Grid 0 would exist on a loaded map, so this shows that an unloaded controller does not
        // mistake its empty state for grid (0, 0).
        EXPECT_FALSE(m_Controller->IsAOIGridInViewport(0));
        // Nothing is checked after these two calls; they only have to return on a controller
        // without a map.
        m_Controller->Overlay(true, 0, 0, 5);
        m_Controller->ClearOverlay();
    }
}

}  // namespace
