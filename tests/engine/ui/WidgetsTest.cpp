/*
 * Exercises the slider, button, toggle, toggle group and text by setting properties or sending
 * pointer events, then reading back values, layout and reported changes. Tests build their rects
 * under the fixture's canvas and often act on a widget with no frame in between. Step is called
 * where a result is expected only after a frame, as with a toggle group's default choice and a
 * text's mesh.
 */
#include <cmath>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace ui_test {
namespace {

// The canvas is made after the base constructor has run, so it is built with the 800 by 600 screen
// already set.
class WidgetsTest : public UIFixture {
protected:
    GameObject* canvas = MakeCanvas();
};

TEST_F(WidgetsTest, SliderClampsRoundsAndReportsChanges) {
    GameObject* go = MakeRect("Slider", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
    auto* slider = go->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged().Add([&](float v) { seen.push_back(v); });
    slider->set_minValue(10);
    slider->set_maxValue(20);
    EXPECT_FLOAT_EQ(slider->value(), 10) << "raising the minimum clamps the value";
    // In the range 10 to 20 the normalized value is (12.5 - 10) / 10 = 0.25.
    slider->set_value(12.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    slider->set_value(99);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    slider->set_normalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 15);
    slider->set_wholeNumbers(true);
    slider->set_value(12.5f);
    EXPECT_FLOAT_EQ(slider->value(), 12) << "whole numbers round halves to even";
    slider->set_value(13.6f);
    EXPECT_FLOAT_EQ(slider->value(), 14);
    // 14.2 rounds to the 14 already held, so nothing is reported and seen stops at six entries.
    slider->set_value(14.2f);
    EXPECT_EQ(seen, (std::vector<float>{10, 12.5f, 20, 15, 12, 14}));
    slider->set_wholeNumbers(false);
    slider->set_value(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 10) << "a non-number rests at the minimum";
    // The move from 14 to 10 above added a seventh report. Trimming back to six lets the next
    // check show that SetValueWithoutNotify adds none.
    seen.resize(6);
    slider->SetValueWithoutNotify(17);
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_FLOAT_EQ(slider->value(), 17);
}

TEST_F(WidgetsTest, SliderPlacesFillAndHandleByTheValue) {
    GameObject* go = MakeRect("Slider", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
    // Anchors from 0 to 1 with zero size make this area match the slider's 200 by 20 rect; the
    // handle area is built the same way.
    GameObject* fillArea = MakeRect("Fill Area", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    GameObject* handleArea = MakeRect("Handle Area", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* handle = MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {0, 0}, {20, 0});
    auto* slider = go->AddComponent<Slider>();
    slider->set_fillRect(Rect(fill));
    slider->set_handleRect(Rect(handle));
    slider->set_value(0.3f);
    EXPECT_EQ(Rect(fill)->anchorMax(), Vector2(0.3f, 1));
    // The fill has no size of its own, so its width comes from the anchors alone: 0.3 of 200 is
    // 60. The slider's left edge is at 400 - 100 = 300, which puts the handle at 360.
    EXPECT_FLOAT_EQ(Rect(fill)->rect().width(), 60);
    EXPECT_EQ(Rect(handle)->anchorMin(), Vector2(0.3f, 0));
    EXPECT_EQ(Rect(handle)->anchorMax(), Vector2(0.3f, 1));
    EXPECT_NEAR(Rect(handle)->position().x, 400 - 100 + 60, 1e-3);

    // Running right to left, the fill hangs from the right edge and covers 1 - 0.3 = 0.7 up to 1.
    slider->set_direction(Slider::Direction::RightToLeft);
    EXPECT_EQ(Rect(fill)->anchorMin(), Vector2(0.7f, 0));
    EXPECT_EQ(Rect(fill)->anchorMax(), Vector2(1, 1));
    EXPECT_TRUE(HasAny(Rect(fill)->drivenProperties(), DrivenTransformProperties::Anchors));

    // Pressing at three quarters of the handle area jumps there.
    PointerEventData e(nullptr);
    // The handle area spans x 300 to 500, so 450 is (450 - 300) / 200 = 0.75. The direction is set
    // back before the press, since a reversed slider would measure from the other end.
    e.position = {400 + 50, 300};
    slider->set_direction(Slider::Direction::LeftToRight);
    slider->OnPointerDown(e);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5);
    // x is now -100, far left of the area, and the drag is clamped to the minimum.
    e.position = {400 - 500, 300};
    slider->OnDrag(e);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

// Closes one gate at a time: the mouse button, a group above, then the button's own flag. The
// count stays at 1 after the first click.
TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractable) {
    GameObject* go = MakeRect("Button", canvas);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    PointerEventData e(nullptr);
    ExecuteEvents::Execute<IPointerClickHandler>(go, e);
    EXPECT_EQ(clicks, 1);
    e.button = PointerEventData::InputButton::Right;
    ExecuteEvents::Execute<IPointerClickHandler>(go, e);
    EXPECT_EQ(clicks, 1) << "only the left button clicks";
    e.button = PointerEventData::InputButton::Left;
    canvas->AddComponent<CanvasGroup>()->set_interactable(false);
    ExecuteEvents::Execute<IPointerClickHandler>(go, e);
    EXPECT_EQ(clicks, 1) << "a group above forbids interaction";
    // The group is opened again first, so the last refusal can come only from the button's own
    // flag.
    canvas->GetComponent<CanvasGroup>()->set_interactable(true);
    button->set_interactable(false);
    ExecuteEvents::Execute<IPointerClickHandler>(go, e);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    GameObject* groupGo = MakeRect("Group", canvas);
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = MakeRect("T" + std::to_string(i), groupGo);
        GameObject* check = MakeRect("Check", go);
        auto* t = go->AddComponent<Toggle>();
        t->set_graphic(check->AddComponent<Image>());
        t->set_group(group);
        toggles.push_back(t);
    }
    // The group makes its default choice as frames run, so toggles[0] is checked after a step.
    Step();
    EXPECT_TRUE(toggles[0]->isOn()) << "a group that may not be all off turns the first on";
    int changes = 0;
    toggles[2]->onValueChanged().Add([&](bool) { ++changes; });
    toggles[2]->set_isOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(changes, 1);
    // No frame has passed since the switch, so the check marks must have changed alpha at once.
    EXPECT_FLOAT_EQ(toggles[0]->graphic()->canvasRenderer().GetAlpha(), 0);
    EXPECT_FLOAT_EQ(toggles[2]->graphic()->canvasRenderer().GetAlpha(), 1);

    // With switching off not yet allowed, the group refuses to lose its last active toggle; the
    // same call succeeds once allowSwitchOff is set.
    toggles[2]->set_isOn(false);
    EXPECT_TRUE(toggles[2]->isOn()) << "the last one on stays on";
    group->set_allowSwitchOff(true);
    toggles[2]->set_isOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    PointerEventData e(nullptr);
    toggles[1]->OnPointerClick(e);
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(WidgetsTest, TextMeasuresHalfAFontSizePerCharacter) {
    GameObject* go = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(20);
    text->set_text("hello world<b>!</b>");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 12 * 10) << "tags take no room";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * 24) << "wrapped at 10 characters";
    EXPECT_EQ(text->GetLines(100).size(), 2u);
    text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24);
    // The longer line is two letters and one three-byte character, so 3 * 10 = 30. The explicit
    // newline still breaks the line although wrapping is off.
    text->set_text("a\nbb\xE4\xBD\xA0");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 30) << "multi-byte characters count once";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 48);
    text->set_text("bad\xFF");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 40) << "a malformed byte is one replacement character";
    text->set_text("ab");
    text->set_alignment(TextAnchor::MiddleCenter);
    Step();
    // Each character contributes four vertices. "ab" is 20 wide and 24 high, so centring it on the
    // rect's middle puts its left edge at -10 and its top at 12.
    ASSERT_EQ(text->mesh().vertices.size(), 8u);
    EXPECT_FLOAT_EQ(text->mesh().vertices[0].position.x, -10);
    EXPECT_FLOAT_EQ(text->mesh().vertices[1].position.y, 12);
}

}  // namespace
}  // namespace ui_test
