// Layout controllers in real layout passes: clamped and limited sizes, the min/max content
// layout, mirrored references with padding, both radial layouts, driven-property records and
// the loop guards.
#include <cmath>
#include <numbers>

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UITestSupport.h"
#include "widgets/layout/LayoutElements.h"
#include "widgets/layout/RadialLayouts.h"
#include "widgets/layout/SizeControllers.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using Corvane::UI::ContentMinMaxSizeLayout;

// Rebuild runs a pass at once on one rectangle, while Step runs a frame and so depends on
// something having marked the layout; a test picks the one it needs to prove.
class LayoutControllersTest : public UIFixture {
protected:
    GameObject* canvas = MakeCanvas();

    // Sets what the element asks for, not the size it has: the rectangle keeps MakeRect's default
    // of 100 by 100 until a controller writes to it.
    GameObject* Preferred(const char* name, GameObject* parent, float w, float h) {
        GameObject* go = MakeRect(name, parent);
        auto* e = go->AddComponent<LayoutElement>();
        e->set_preferredWidth(w);
        e->set_preferredHeight(h);
        return go;
    }
    void Rebuild(GameObject* go) { LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(go)); }
    // Counts log lines holding the text. The log is not cleared here, so counts add up over a
    // test; callers pass the object name in its quotes so that 'A' does not match inside a longer
    // name.
    int Warnings(const std::string& part) {
        int n = 0;
        for (auto& l : m_Player.log().lines()) n += l.text.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(LayoutControllersTest, ContentSizeConstraintClampsThePreferredSize) {
    struct Case {
        ContentSizeConstraint::FitMode mode;
        // For RelativeSize, min and max are fractions of the parent's width: with 1000, 0.5 and
        // 0.8 mean 500 and 800.
        float min, max, preferred, expected;
    };
    using M = ContentSizeConstraint::FitMode;
    // Rows with min 300 above max 100 fix the order of the checks: a value below min becomes min
    // and is not capped afterwards (299 gives 300), while 300 is not below min, so the cap applies
    // and gives 100. std::clamp could not stand in, as it requires min not above max.
    const Case cases[] = {
        {M::AbsoluteSize, 100, 300, 50, 100},  {M::AbsoluteSize, 100, 300, 200, 200}, {M::AbsoluteSize, 100, 300, 400, 300},
        {M::AbsoluteSize, 300, 100, 50, 300},  {M::AbsoluteSize, 300, 100, 299, 300}, {M::AbsoluteSize, 300, 100, 300, 100},
        {M::AbsoluteSize, 300, 100, 500, 100}, {M::RelativeSize, 0.5f, 0.8f, 300, 500}, {M::RelativeSize, 0.5f, 0.8f, 900, 800},
        {M::RelativeSize, 0.5f, 0.8f, 600, 600}, {M::Unconstrained, 100, 300, 50, 70},
    };
    GameObject* parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 400});
    for (const Case& c : cases) {
        GameObject* go = Preferred("C", parent, c.preferred, 10);
        Rect(go)->set_sizeDelta({70, 70});
        auto* k = go->AddComponent<ContentSizeConstraint>();
        k->set_horizontalFit(c.mode);
        k->set_horizontalMin(c.min);
        k->set_horizontalMax(c.max);
        Rebuild(go);
        EXPECT_FLOAT_EQ(Rect(go)->rect().width(), c.expected) << static_cast<int>(c.mode) << " " << c.min << ".." << c.max
                                                              << " p " << c.preferred;
        EXPECT_FLOAT_EQ(Rect(go)->rect().height(), 70);  // the other axis is unconstrained
        Object::DestroyImmediate(go);
    }
}

TEST_F(LayoutControllersTest, RectSizeLimiterShrinksOnlyLimitedAxes) {
    GameObject* go = MakeRect("L", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 900});
    auto* limiter = go->AddComponent<RectSizeLimiter>();
    // Zero on an axis means no limit, so the height of 900 stays and just the width is cut and
    // recorded as driven.
    limiter->set_maxSize({200, 0});
    Rebuild(go);
    EXPECT_FLOAT_EQ(Rect(go)->rect().width(), 200);
    EXPECT_FLOAT_EQ(Rect(go)->rect().height(), 900);
    EXPECT_EQ(limiter->tracker().PropertiesOf(Rect(go)), DrivenTransformProperties::SizeDeltaX);
    Rect(go)->set_sizeDelta({150, 900});  // within the limit: left alone, not driven
    Rebuild(go);
    EXPECT_FLOAT_EQ(Rect(go)->rect().width(), 150);
    // The record of the first pass must be dropped once the width fits, or SizeDeltaX would still
    // count as driven although nothing writes it.
    EXPECT_EQ(limiter->tracker().count(), 0u);
}

TEST_F(LayoutControllersTest, MinMaxLayoutReportsClampedSizesAndGivesTheContentItsOwn) {
    GameObject* view = MakeRect("View", canvas);
    GameObject* content = Preferred("Content", view, 80, 900);
    auto* layout = view->AddComponent<ContentMinMaxSizeLayout>();
    layout->set_content(Rect(content));
    layout->set_minSize({0, 100});
    // Unlike in RectSizeLimiter, a zero maximum is a real bound here: the content's width of 80 is
    // reported as 0. The height of 900 is reported as 400.
    layout->set_maxSize({0, 400});
    layout->set_verticalFit(ContentMinMaxSizeLayout::FitMode::PreferredSize);
    layout->set_horizontalFit(ContentMinMaxSizeLayout::FitMode::Unconstrained);
    Rebuild(view);
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 400);
    EXPECT_FLOAT_EQ(layout->minHeight(), 100);  // the content's 0 clamped up
    EXPECT_FLOAT_EQ(layout->preferredWidth(), 0);  // max 0 wins above
    // The bounds act on what the layout reports, not on the content, which gets its full 900 and
    // may be taller than the 400 reported.
    EXPECT_FLOAT_EQ(Rect(content)->rect().height(), 900);
    EXPECT_FLOAT_EQ(Rect(content)->rect().width(), Rect(view)->sizeDelta().x);
    // With both anchors on the top left corner, sizeDelta is the size itself and does not change
    // with the view's.
    EXPECT_EQ(Rect(content)->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(Rect(content)->anchorMax(), Vector2(0, 1));
    EXPECT_TRUE(HasAny(layout->tracker().PropertiesOf(Rect(content)), DrivenTransformProperties::SizeDeltaY));

    layout->set_enabled(false);
    EXPECT_EQ(layout->tracker().count(), 0u);
}

TEST_F(LayoutControllersTest, MinMaxLayoutMarkedDuringAPassWaitsOneFrame) {
    GameObject* view = MakeRect("View", canvas);
    GameObject* content = Preferred("Content", view, 80, 300);
    auto* layout = view->AddComponent<ContentMinMaxSizeLayout>();
    layout->set_content(Rect(content));
    layout->set_maxSize({1000, 1000});
    layout->set_verticalFit(ContentMinMaxSizeLayout::FitMode::PreferredSize);
    Step();
    ASSERT_FLOAT_EQ(Rect(content)->rect().height(), 300);
    content->GetComponent<LayoutElement>()->set_preferredHeight(500);
    // A rebuild in progress: the mark goes to the next frame rather than into this pass.
    struct Marker : UIBehaviour, ILayoutSelfController {
        ContentMinMaxSizeLayout* target = nullptr;
        void SetLayoutHorizontal() override {
            // The setter is called from inside a running pass, which is the case under test. The
            // new minimum cannot explain the result, since 300 and 500 both lie within 1..1000.
            if (target) target->set_minSize({1, 1});
            target = nullptr;
        }
        void SetLayoutVertical() override {}
    };
    GameObject* other = MakeRect("Other", canvas);
    other->AddComponent<Marker>()->target = layout;
    LayoutRebuilder::MarkLayoutForRebuild(Rect(other));
    Step();  // the marker runs inside this pass
    EXPECT_FLOAT_EQ(Rect(content)->rect().height(), 300);
    Step(2);
    EXPECT_FLOAT_EQ(Rect(content)->rect().height(), 500);
}

TEST_F(LayoutControllersTest, ReferenceMirrorsItsTargetPlusPaddingAndFollowsIt) {
    GameObject* target = Preferred("Target", canvas, 100, 40);
    GameObject* go = MakeRect("Ref", canvas);
    auto* ref = go->AddComponent<LayoutElementReference>();
    // The first two values add to the width and the last two to the height: 100 + 10 + 10 = 120
    // and 40 + 5 + 5 = 50.
    ref->set_padding({10, 10, 5, 5});
    EXPECT_FLOAT_EQ(ref->preferredWidth(), -1);  // no target: not set
    ref->set_target(Rect(target));
    EXPECT_FLOAT_EQ(ref->preferredWidth(), 120);
    EXPECT_FLOAT_EQ(ref->preferredHeight(), 50);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(Rect(go)), 120);
    auto* listener = target->GetComponent<LayoutElementListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->reference(), ref);
    EXPECT_TRUE(HasFlag(listener->hideFlags(), HideFlags::DontSave));

    // A second reference reuses the listener; replacing the target destroys it.
    GameObject* other = Preferred("Other", canvas, 7, 7);
    ref->set_target(Rect(other));
    Step();
    EXPECT_EQ(target->GetComponent<LayoutElementListener>(), nullptr);
    EXPECT_NE(other->GetComponent<LayoutElementListener>(), nullptr);
    EXPECT_FLOAT_EQ(ref->preferredWidth(), 27);
}

TEST_F(LayoutControllersTest, LoopsAnswerMinusOneWithOneWarning) {
    GameObject* self = MakeRect("SelfRef", canvas);
    auto* selfRef = self->AddComponent<LayoutElementReference>();
    // Measuring the target leads back to this same reference; the guard ends the recursion with
    // -1, the value for a size that is not set.
    selfRef->set_target(Rect(self));
    EXPECT_FLOAT_EQ(selfRef->preferredWidth(), -1);
    EXPECT_FLOAT_EQ(selfRef->minHeight(), -1);
    Rebuild(self);
    // Two direct queries and a rebuild come before this check, yet the warning is logged once.
    EXPECT_EQ(Warnings("'SelfRef'"), 1);

    GameObject* a = MakeRect("A", canvas);
    GameObject* b = MakeRect("B", canvas);
    auto* ra = a->AddComponent<LayoutElementReference>();
    auto* rb = b->AddComponent<LayoutElementReference>();
    ra->set_target(Rect(b));
    rb->set_target(Rect(a));
    EXPECT_FLOAT_EQ(ra->preferredWidth(), -1);
    EXPECT_FLOAT_EQ(rb->flexibleHeight(), -1);
    EXPECT_EQ(Warnings("'A'") + Warnings("'B'"), 2);

    GameObject* m = MakeRect("MinMaxSelf", canvas);
    auto* mm = m->AddComponent<ContentMinMaxSizeLayout>();
    mm->set_content(Rect(m));
    mm->set_maxSize({500, 500});
    Rebuild(m);
    Rebuild(m);
    EXPECT_EQ(Warnings("'MinMaxSelf'"), 1);
}

TEST_F(LayoutControllersTest, RadialLayoutsPlaceChildrenOnTheirAngles) {
    // Child i is expected at degrees[i], counted anticlockwise from the positive x axis, as a
    // local position about center. The pivot must be the middle, so that the position is the
    // child's centre.
    auto expectAt = [](GameObject* parent, const std::vector<float>& degrees, float radius, Vector3 center) {
        for (int i = 0; i < static_cast<int>(degrees.size()); ++i) {
            const float rad = degrees[i] * std::numbers::pi_v<float> / 180;
            const Vector3 p = parent->transform()->GetChild(i)->localPosition();
            EXPECT_NEAR(p.x, center.x + radius * std::cos(rad), 1e-3) << i;
            EXPECT_NEAR(p.y, center.y + radius * std::sin(rad), 1e-3) << i;
            EXPECT_EQ(Rect(parent->transform()->GetChild(i)->gameObject())->pivot(), Vector2(0.5f, 0.5f));
        }
    };
    GameObject* centred = MakeRect("Centred", canvas);
    for (int i = 0; i < 4; ++i) MakeRect("c", centred);
    centred->transform()->GetChild(3)->gameObject()->SetActive(false);  // inactive children count too
    auto* rc = centred->AddComponent<RadialCenterLayout>();
    rc->Center = {5, 7, 0};
    Rebuild(centred);
    // The fan is centred on 180 degrees with 25 between neighbours: for four children the offsets
    // are -37.5, -12.5, 12.5 and 37.5, so no child sits on 180 itself; with three the middle one
    // does.
    expectAt(centred, {142.5f, 167.5f, 192.5f, 217.5f}, 100, {5, 7, 0});
    EXPECT_EQ(rc->tracker().count(), 4u);

    GameObject* odd = MakeRect("Odd", canvas);
    for (int i = 0; i < 3; ++i) MakeRect("c", odd);
    odd->AddComponent<RadialCenterLayout>();
    Rebuild(odd);
    expectAt(odd, {155, 180, 205}, 100, {0, 0, 0});

    GameObject* spread = MakeRect("Spread", canvas);
    for (int i = 0; i < 4; ++i) MakeRect("c", spread);
    auto* rl = spread->AddComponent<RadialLayout>();
    rl->fDistance = 50;
    rl->MaxAngle = 360;
    rl->StartAngle = 90;
    Rebuild(spread);
    // The step is 360 / 4 = 90, dividing by the child count rather than by the gaps between
    // children, so a full circle does not put the last child on the first.
    expectAt(spread, {90, 180, 270, 360}, 50, {0, 0, 0});
    rl->set_enabled(false);
    EXPECT_EQ(rl->tracker().count(), 0u);
}

TEST_F(LayoutControllersTest, FitterRegistersDrivenSizeAndClearsItWhenDisabled) {
    GameObject* go = Preferred("Fit", canvas, 123, 45);
    auto* fitter = go->AddComponent<UIContentSizeFitter>();
    fitter->set_horizontalFit(UIContentSizeFitter::FitMode::PreferredSize);
    Step();
    EXPECT_FLOAT_EQ(Rect(go)->rect().width(), 123);
    EXPECT_FLOAT_EQ(Rect(go)->rect().height(), 100);
    EXPECT_EQ(fitter->tracker().PropertiesOf(Rect(go)), DrivenTransformProperties::SizeDeltaX);
    fitter->set_enabled(false);
    EXPECT_EQ(fitter->tracker().count(), 0u);
}

// Counts the layout steps that reach it.
struct Counter : UIBehaviour, ILayoutSelfController {
    int passes = 0;
    // Counts the horizontal step alone, so one full pass adds one.
    void SetLayoutHorizontal() override { ++passes; }
    void SetLayoutVertical() override {}
};

TEST_F(LayoutControllersTest, FitterInAGroupSettlesInOneFrame) {
    GameObject* row = MakeRect("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    // The group must leave widths alone, or it and the fitter would both write the item's width.
    group->set_childControlWidth(false);
    GameObject* item = Preferred("Item", row, 60, 20);
    auto* fitter = item->AddComponent<UIContentSizeFitter>();
    fitter->set_horizontalFit(UIContentSizeFitter::FitMode::PreferredSize);
    fitter->set_isReLayout(true);
    auto* counter = row->AddComponent<Counter>();
    Step();
    EXPECT_FLOAT_EQ(Rect(item)->rect().width(), 60);
    // The number for the first frame is open, as long as there was a pass. A fitter that marked
    // the row again on each pass would raise it in the second Step.
    const int first = counter->passes;
    EXPECT_GE(first, 1);
    Step();
    EXPECT_EQ(counter->passes, first);  // settled: no rebuild in the second frame
}

}  // namespace
}  // namespace widgets_test
