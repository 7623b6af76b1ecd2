// Panels authored as object templates: the engine's UI components and the view stack's own
// read their serialized fields.
#include "UiTestSupport.h"
#include "engine/content/GameObjectTemplate.h"
#include "ui/line/UILineRenderer.h"
#include "ui/view/EmptyGraphic.h"

namespace ui_testing {
namespace {

class TemplateTypesTest : public UiFixture {};

// Found by fuzzing: two transforms on one object freed the first while its read was pending.
TEST_F(TemplateTypesTest, ATemplateGivingAnObjectTwoRectTransformsIsRefused) {
    std::string error;
    // The refusal comes from Parse, before anything is instantiated. The second argument is the
    // name by which the error message identifies the template.
    EXPECT_FALSE(engine::content::GameObjectTemplate::Parse(
        R"({"components":[{"$type":"engine.ui.RectTransform"},{"$type":"engine.ui.RectTransform"}]})", "template-4", error));
    EXPECT_EQ(error, "template template-4: object '' is given a second transform engine.ui.RectTransform");
}

TEST_F(TemplateTypesTest, APanelTemplateBuildsWithItsFields) {
    // Enum fields are given by name here. "$id" labels a component so that "$ref" can point to it
    // from another one; the label 3 has nothing to do with the panel's order of 3.
    const char* text = R"({"name": "ShopPanel", "components": [
        {"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [-20, -40]},
        {"$type": "engine.ui.CanvasGroup", "m_Alpha": 0.5, "m_Interactable": false},
        {"$type": "engine.Animation", "$id": 3, "m_PlayAutomatically": false},
        {"$type": "CV.UISystem.UIPanel", "m_CanvasType": "Fixed", "m_Order": 3, "m_Transparent": false,
         "m_MaskType": "Blur", "m_AutoClose": false, "m_Animation": {"$ref": 3}}],
      "children": [{"name": "Blocker", "components": [{"$type": "CV.UISystem.EmptyGraphic", "m_RaycastTarget": true},
                                                        {"$type": "engine.ui.Canvas", "m_SortingOrder": 7}]}]})";
    std::string error;
    // Parse yields a description that tests false on failure, with the reason in the error string;
    // Instantiate then builds the objects from it.
    auto tpl = engine::content::GameObjectTemplate::Parse(text, "test", error);
    ASSERT_TRUE(tpl) << error;
    GameObject* go = engine::content::Instantiate(*tpl);
    ASSERT_NE(go, nullptr);
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(go->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(-20, -40));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    EXPECT_FLOAT_EQ(go->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.5f);
    auto* panel = go->GetComponent<UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CanvasType(), UICanvasType::Fixed);
    EXPECT_EQ(panel->m_Order, 3);
    EXPECT_FALSE(panel->m_Transparent);
    EXPECT_EQ(panel->m_MaskType, UIMaskType::Blur);
    EXPECT_FALSE(panel->m_AutoClose);
    // The reference must lead to the Animation on this very object, not to a copy or a null
    // pointer.
    EXPECT_EQ(panel->animation(), go->GetComponent<engine::Animation>());
    // The template gives no priority, so this value comes from the panel itself.
    EXPECT_EQ(panel->priority(), 100);
    auto* blocker = go->transform()->children().at(0)->gameObject()->GetComponent<EmptyGraphic>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->GetComponent<engine::ui::Canvas>()->cachedSortingOrder(), 7);
    // Marking the graphic dirty before the rebuild makes the empty mesh the outcome of a real
    // rebuild, not of one that was skipped.
    blocker->SetAllDirty();
    blocker->ForceRebuildMesh();
    EXPECT_TRUE(blocker->mesh().vertices.empty());
}

TEST_F(TemplateTypesTest, ALineRendererTemplateBuildsItsMeshFromItsFields) {
    // Unlike the panel's enums, the join is given as a number: 2 must arrive as Miter. The
    // "m_improveResolution" of 7 lies outside its enum and has to fall back to None instead of
    // being stored as it is.
    const char* text = R"({"name": "Outline", "components": [
        {"$type": "engine.ui.RectTransform", "m_SizeDelta": [10, 10], "m_Pivot": [0, 0]},
        {"$type": "CV.UISystem.UILineRenderer", "m_points": [[0, 0], [10, 0], [10, 10]], "lineThickness": 4,
         "LineJoins": 2, "lineCaps": true, "m_RaycastTarget": false, "m_improveResolution": 7}]})";
    std::string error;
    auto tpl = engine::content::GameObjectTemplate::Parse(text, "line", error);
    ASSERT_TRUE(tpl) << error;
    GameObject* go = engine::content::Instantiate(*tpl);
    ASSERT_NE(go, nullptr);
    auto* line = go->GetComponent<UILineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->LineJoins, JoinType::Miter);
    EXPECT_FLOAT_EQ(line->lineThickness, 4);
    EXPECT_FALSE(line->raycastTarget());
    EXPECT_EQ(line->ImproveResolution(), ResolutionMode::None);  // 7 names no mode
    line->ForceRebuildMesh();
    // Three points make two segments, each cap is a quad of its own, and miter joins move corners
    // without adding quads: 4 * 4 = 16.
    EXPECT_EQ(line->mesh().vertices.size(), 16u);  // two caps and two segments
}

}  // namespace
}  // namespace ui_testing
