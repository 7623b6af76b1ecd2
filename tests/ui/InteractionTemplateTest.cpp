// The follow, drag and guide components and the guide's clips read their fields from data.
#include "UiTestSupport.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/assets/Resources.h"
#include "engine/content/GameObjectTemplate.h"
#include "luabind/BindingTypes.h"
#include "ui/InteractionTypes.h"
#include "ui/drag/DragEdgeDetection.h"
#include "ui/drag/Draggable.h"
#include "ui/follow/UIFollow.h"
#include "ui/follow/UIFollowSorter.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/TlEventTrack.h"

namespace ui_testing {
namespace {

class InteractionTemplateTest : public UiFixture {
protected:
    // Hides the fixture's static function of the same name, and googletest calls only one of them,
    // so the base is called by hand. Registration has to come before parsing, which finds the
    // types by the names in $type.
    static void SetUpTestSuite() {
        UiFixture::SetUpTestSuite();
        CV::Lua::RegisterBindingTypes();
        RegisterInteractionTypes();
    }
};

TEST_F(InteractionTemplateTest, ComponentsBuildWithTheirFields) {
    // The root's RectTransform has $id 1, and the $ref 1 entries in the mask, the draggable and
    // the edge detection point back to it, two of them from a child object. Enums are written by
    // member name and vectors as arrays.
    const char* text = R"({"name": "Plates", "components": [
        {"$type": "engine.ui.RectTransform", "$id": 1},
        {"$type": "CV.UISystem.UIFollowSorter", "m_SortAxis": "Y"},
        {"$type": "CV.GuideMask", "m_maxRadius": 2, "m_minRadius": 0.25, "m_tweenTime": 1, "m_coverAlpha": 0.6,
         "isNeedFollow": false, "m_arrow": {"$ref": 1}}],
      "children": [
        {"name": "Plate", "components": [{"$type": "engine.ui.RectTransform"},
            {"$type": "CV.UISystem.UIFollow", "m_Mode": "Position", "m_Position": [1, 2, 3], "m_Interval": 0.5,
             "m_ScaleByDistance": false, "m_Scale": 2, "m_MinScale": 0.5, "m_MaxScale": 4, "m_Offset": [0, 30],
             "m_SortingOrder": 5}]},
        {"name": "Item", "components": [{"$type": "engine.ui.RectTransform"},
            {"$type": "CV.UISystem.Draggable", "m_DragMode": "Link", "m_Container": {"$ref": 1}, "m_DragThreshold": [0, 30],
             "m_DeltaMove": 0.75, "m_DeltaAdd": 0.2, "m_DropDestroy": false, "m_DetectionHide": true,
             "m_EndDragLuaEvent": {"m_PersistentCalls": {"m_Calls": [{"m_MethodName": "onEnd", "m_Mode": 1}]}}},
            {"$type": "CV.UISystem.DragEdgeDetection", "m_Viewport": {"$ref": 1}}]}]})";
    std::string error;
    // Parse reports failure by an empty result and a text in error, so the result is checked
    // before the template is dereferenced.
    auto tpl = engine::content::GameObjectTemplate::Parse(text, "test", error);
    ASSERT_TRUE(tpl) << error;
    GameObject* go = engine::content::Instantiate(*tpl);
    ASSERT_NE(go, nullptr);
    // The arrow, container and viewport references are compared with this pointer, so they must
    // lead to the built instance and not to a separate copy.
    auto* root = dynamic_cast<engine::ui::RectTransform*>(go->transform());
    EXPECT_EQ(go->GetComponent<UIFollowSorter>()->SortAxis(), UIFollowSorter::Axis::Y);
    auto* mask = go->GetComponent<CV::GuideMask>();
    EXPECT_FLOAT_EQ(mask->m_maxRadius, 2);
    EXPECT_FLOAT_EQ(mask->m_minRadius, 0.25f);
    EXPECT_FALSE(mask->isNeedFollow);
    EXPECT_EQ(mask->m_arrow.Get(), root);

    // Children keep the order of the data: 0 is Plate and 1 is Item.
    auto* follow = go->transform()->GetChild(0)->gameObject()->GetComponent<UIFollow>();
    EXPECT_EQ(follow->Mode(), UIFollowMode::Position);
    EXPECT_EQ(follow->Position(), engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(follow->Interval(), 0.5f);
    // A new UIFollow scales by distance, so false can only have come from the data.
    EXPECT_FALSE(follow->ScaleByDistance());
    EXPECT_FLOAT_EQ(follow->m_MaxScale, 4);
    EXPECT_EQ(follow->Offset(), engine::Vector2(0, 30));
    EXPECT_EQ(follow->SortingOrder(), 5);

    GameObject* itemGo = go->transform()->GetChild(1)->gameObject();
    auto* item = itemGo->GetComponent<Draggable>();
    EXPECT_EQ(item->dragMode(), DragMode::Link);
    EXPECT_EQ(item->container(), root);
    EXPECT_EQ(item->dragThreshold(), engine::Vector2(0, 30));
    EXPECT_FLOAT_EQ(item->deltaMove(), 0.75f);
    EXPECT_FALSE(item->dropDestroy());
    EXPECT_TRUE(item->detectionHide());
    // The persistent call is only counted and named here; the data gives it no target and nothing
    // invokes it.
    EXPECT_EQ(item->endDragLuaEvent().GetPersistentEventCount(), 1);
    EXPECT_EQ(item->endDragLuaEvent().GetPersistentMethodName(0), "onEnd");
    EXPECT_EQ(itemGo->GetComponent<DragEdgeDetection>()->viewport(), root);
}

TEST_F(InteractionTemplateTest, GuideClipsReadTheirBehaviourTemplates) {
    // Stored with its extension but loaded without it, so the lookup has to supply .json itself.
    m_Player.WriteBuiltin("Timelines/Tutorial.json", R"({"$type": "engine.anim.TimelineAsset", "m_Tracks": [
        {"$type": "CV.TlEventTrak", "m_Name": "Guide", "m_Clips": [{"m_Start": 0, "m_Duration": 1,
            "m_Asset": {"$type": "CV.TlEventClip", "template": {"startEvent": "STEP", "paramString": "p",
                                                                 "stopEvent": ["A", "B"]}}}]},
        {"$type": "CV.TlQteTrack", "m_Name": "Qte", "m_Clips": [{"m_Start": 1, "m_Duration": 1,
            "m_Asset": {"$type": "CV.TlQteClip", "template": {"eventName": "QTE", "hasToPause": true}}}]}]})");
    auto* timeline = engine::Resources::Load<engine::anim::TimelineAsset>("Timelines/Tutorial");
    ASSERT_NE(timeline, nullptr);
    // Tracks come back in the order of the data, on which the two casts below rely.
    ASSERT_EQ(timeline->outputTrackCount(), 2);
    // at(0) throws if the clip is missing, and the cast gives null if m_Asset became another type,
    // so both show up here instead of further down.
    auto* event = dynamic_cast<CV::TlEventClip*>(timeline->GetOutputTrack(0)->GetClips().at(0).asset());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->tmpl().startEvent, "STEP");
    // The order counts, since the stop events are sent one after the other as listed.
    EXPECT_EQ(event->tmpl().stopEvent, (std::vector<std::string>{"A", "B"}));
    auto* qte = dynamic_cast<CV::TlQteClip*>(timeline->GetOutputTrack(1)->GetClips().at(0).asset());
    ASSERT_NE(qte, nullptr);
    EXPECT_EQ(qte->tmpl().eventName, "QTE");
    EXPECT_TRUE(qte->tmpl().hasToPause);
}

}  // namespace
}  // namespace ui_testing
