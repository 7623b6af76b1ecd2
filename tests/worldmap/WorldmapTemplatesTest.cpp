// The map's scene components built from object templates.
#include <gtest/gtest.h>

#include "engine/content/GameObjectTemplate.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/landmap/AOIController.h"
#include "worldmap/landmap/MapController.h"
#include "worldmap/landmap/MapInteractableController.h"
#include "worldmap/landmap/MapNamePlates.h"

namespace {

using namespace CV::LandMap;
using engine::GameObject;

GameObject* Build(const char* json) {
    std::string error;
    auto tree = engine::content::GameObjectTemplate::Parse(json, "Map", error);
    EXPECT_TRUE(tree) << error;
    return tree ? engine::content::Instantiate(*tree) : nullptr;
}

TEST(WorldmapTemplates, ComponentsReadTheirFieldsAndReferences) {
    testing_support::TestPlayer player;
    CV::RegisterWorldmapTypes();
    // Inactive, so the controller does not start loading its map.
    GameObject* map = Build(R"({"name": "Map", "active": false, "components": [
        {"$type": "CV.LandMap.MapInteractableController", "$id": 1, "m_DragSensitivity": 12.5,
         "m_CameraZoomRange": [10, 40], "m_DefaultCameraZoom": 30},
        {"$type": "CV.LandMap.MapController", "m_MapDataAddress": "world/map01",
         "m_InteractbleControler": {"$ref": 1}, "m_isInvokeCameraMoveEvent": true},
        {"$type": "CV.LandMap.AOIViewport"}],
      "children": [{"name": "Plate", "components": [
        {"$type": "CV.LandMap.MapAutoAdpativeWidget", "m_type": 5, "m_horizontalOffset": 0.25, "m_stretchVertical": true},
        {"$type": "CV.LandMap.MapNameAutoAdaptive", "m_Interval": 0.3, "m_RightBottomIconMargin": [1, 2],
         "m_RigthBottomNode": {"$ref": 2}}],
        "children": [{"name": "Corner", "$id": 2}]}]})");
    ASSERT_NE(map, nullptr);
    auto* controller = map->GetComponent<MapController>();
    auto* interactable = map->GetComponent<MapInteractableController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(interactable, nullptr);
    EXPECT_NE(map->GetComponent<AOIViewport>(), nullptr);
    EXPECT_EQ(controller->m_MapDataAddress, "world/map01");
    EXPECT_EQ(controller->m_InteractbleControler.Get(), interactable);
    EXPECT_TRUE(controller->m_isInvokeCameraMoveEvent);
    EXPECT_FLOAT_EQ(interactable->m_DragSensitivity, 12.5f);
    EXPECT_EQ(interactable->m_CameraZoomRange, engine::Vector2(10, 40));
    EXPECT_FLOAT_EQ(interactable->m_DefaultCameraZoom, 30);
    EXPECT_FLOAT_EQ(interactable->m_ScrollSensitivity, 1.0f) << "an absent field keeps its default";

    GameObject* plate = map->transform()->GetChild(0)->gameObject();
    auto* widget = plate->GetComponent<MapAutoAdpativeWidget>();
    auto* name = plate->GetComponent<MapNameAutoAdaptive>();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(widget->m_type, WidgetAdpativeType::RightTop);
    EXPECT_FLOAT_EQ(widget->m_horizontalOffset, 0.25f);
    EXPECT_TRUE(widget->m_stretchVertical);
    EXPECT_FLOAT_EQ(name->m_Interval, 0.3f);
    EXPECT_EQ(name->m_RightBottomIconMargin, engine::Vector2(1, 2));
    EXPECT_EQ(name->m_RigthBottomNode.Get(), plate->transform()->GetChild(0)->gameObject());
    GameObject::Destroy(map);
}

TEST(WorldmapTemplates, AFieldOfTheWrongKindKeepsItsDefaultAndIsLogged) {
    testing_support::TestPlayer player;
    CV::RegisterWorldmapTypes();
    testing_support::LogCapture log;
    GameObject* plate = Build(R"({"name": "Plate", "components": [
        {"$type": "CV.LandMap.MapAutoAdpativeWidget", "m_type": 9, "m_verticalOffset": "high", "m_strechMultiplier": 2},
        {"$type": "CV.LandMap.MapNameIconGroup", "m_IsToTheLeft": 3, "m_RendererList": {"$ref": 1}, "m_Interval": 0.5}]})");
    ASSERT_NE(plate, nullptr);
    auto* widget = plate->GetComponent<MapAutoAdpativeWidget>();
    auto* icons = plate->GetComponent<MapNameIconGroup>();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(widget->m_type, WidgetAdpativeType::MidCenter) << "no corner numbered 9";
    EXPECT_FLOAT_EQ(widget->m_verticalOffset, 0.0f);
    EXPECT_FLOAT_EQ(widget->m_strechMultiplier, 2.0f) << "the good fields beside it still arrive";
    EXPECT_TRUE(icons->m_IsToTheLeft);
    EXPECT_TRUE(icons->m_RendererList.empty());
    EXPECT_FLOAT_EQ(icons->m_Interval, 0.5f);
    for (const char* field : {"m_type", "m_verticalOffset", "m_IsToTheLeft", "m_RendererList"})
        EXPECT_TRUE(log.Contains(field)) << field;
    GameObject::Destroy(plate);
}

}  // namespace
