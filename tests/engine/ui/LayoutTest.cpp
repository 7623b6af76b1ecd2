/*
 * Checks where the layout system puts objects and how large it makes them. Tests build a container
 * with a layout group, fill it with children whose LayoutElement states their sizes, run a pass,
 * then compare rects. ForceRebuildLayoutImmediate runs the pass at once for one root, while Step
 * lets a frame do it for whatever was marked dirty. PlacedIn turns rects into insets from the
 * container's top left, so most expected values are sums of padding, sizes and spacing.
 */
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

// Records every layout call with its object's name.
class Recorder : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    // Used by Note without a check, so it must be set before a layout pass reaches the object.
    std::vector<std::string>* log = nullptr;
    void CalculateLayoutInputHorizontal() override { Note("inH"); }
    void CalculateLayoutInputVertical() override { Note("inV"); }
    void SetLayoutHorizontal() override { Note("setH"); }
    void SetLayoutVertical() override { Note("setV"); }
    // The sizes are fixed at -1, since the test looks at the order of calls and not at the result.
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    void Note(const char* what) { log->push_back(gameObject()->name() + ":" + what); }
};

class LayoutTest : public UIFixture {
protected:
    GameObject* canvas = MakeCanvas();

    // Child rect of the container at left inset x, top inset y, with its size.
    struct Placed {
        float x, y, w, h;
    };
    static Placed PlacedIn(RectTransform* parent, RectTransform* child) {
        const engine::Rect pr = parent->rect();
        const engine::Rect cr = child->rect();
        const Vector3 lp = child->localPosition();
        // Vertical positions grow upwards while the inset counts down from the top, hence the
        // swapped order for y. It works from localPosition, so child must be a direct child of
        // parent, unscaled and unrotated. In a centred parent 300 wide, a child 50 wide at local x
        // = -115 gives -115 - 25 + 150 = 10.
        return {lp.x + cr.xMin() - pr.xMin(), pr.yMax() - (lp.y + cr.yMax()), cr.width(), cr.height()};
    }
    // The rect starts at 40 by 40, which is the size that stays when a group does not control it.
    // The numbers passed in go only to the LayoutElement, so they show once a group asks for them.
    GameObject* Element(GameObject* parent, const char* name, float minW, float prefW, float flexW, float minH = 10,
                        float prefH = 30) {
        GameObject* go = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
        auto* e = go->AddComponent<LayoutElement>();
        e->set_minWidth(minW);
        e->set_preferredWidth(prefW);
        e->set_flexibleWidth(flexW);
        e->set_minHeight(minH);
        e->set_preferredHeight(prefH);
        return go;
    }
};

TEST_F(LayoutTest, TwoStepPassOrder) {
    std::vector<std::string> log;
    GameObject* root = MakeRect("R", canvas);
    GameObject* a = MakeRect("A", root);
    GameObject* a1 = MakeRect("A1", a);
    GameObject* b = MakeRect("B", root);
    for (GameObject* go : {root, a, a1, b}) go->AddComponent<Recorder>()->log = &log;
    LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(root));
    // The horizontal axis is finished, sizes and control, before the vertical one starts, so
    // heights can depend on widths that are already settled.
    const std::vector<std::string> expected = {
        "A1:inH", "A:inH", "B:inH", "R:inH",  // sizes: children before parents
        "R:setH", "A:setH", "A1:setH", "B:setH",  // control: parents before children
        "A1:inV", "A:inV", "B:inV", "R:inV",  //
        "R:setV", "A:setV", "A1:setV", "B:setV",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(LayoutTest, MarkForRebuildWalksUpToTheTopmostGroupAndRunsBeforeRendering) {
    GameObject* outer = MakeRect("Outer", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    outer->AddComponent<VerticalLayoutGroup>();
    GameObject* inner = MakeRect("Inner", outer);
    inner->AddComponent<HorizontalLayoutGroup>()->set_childForceExpandWidth(false);
    GameObject* leaf = Element(inner, "Leaf", 10, 60, 0);
    // Works off the marks left by building the tree, so that the count below starts from zero.
    Step();
    auto& registry = CanvasUpdateRegistry::instance();
    EXPECT_EQ(registry.layoutQueueCount(), 0u);

    leaf->GetComponent<LayoutElement>()->set_preferredWidth(70);
    // One entry for three nested levels: the mark is kept for the topmost group and not for each
    // level below it.
    ASSERT_EQ(registry.layoutQueueCount(), 1u);
    Step();
    EXPECT_EQ(registry.layoutQueueCount(), 0u);
    EXPECT_FLOAT_EQ(Rect(inner)->rect().width(), 300) << "the outer group stretches its child";
    // The inner group does not force its children to expand, so the leaf stays at its preferred 70
    // inside 300.
    EXPECT_FLOAT_EQ(Rect(leaf)->rect().width(), 70);
}

struct LinearCase {
    const char* name;
    float width;
    bool controlWidth, forceExpandWidth;
    TextAnchor alignment;
    // Expected left insets of the three children; w is the width they share.
    float xs[3];
    float w;
};

TEST_F(LayoutTest, HorizontalGroupPositions) {
    // Padding takes 30 and spacing 20 of the width. At 300 wide, three children of 50 fill 170 of
    // the inner 270, so centring shifts them by 50. Forced expansion shares 250 among three: 83.33
    // each. With their own 40 they fill 140 and start at 10 + 130 when aligned right. At 150 wide,
    // 100 is left between a minimum of 60 and a preferred 150, so each gets 20 + 30 * 40 / 90 =
    // 33.33.
    const LinearCase cases[] = {
        {"preferred, left", 300, true, false, TextAnchor::UpperLeft, {10, 70, 130}, 50},
        {"preferred, centred", 300, true, false, TextAnchor::UpperCenter, {60, 120, 180}, 50},
        {"force expand", 300, true, true, TextAnchor::UpperLeft, {10, 103.333336f, 196.66667f}, 83.333336f},
        {"own sizes, right", 300, false, false, TextAnchor::MiddleRight, {140, 190, 240}, 40},
        {"between min and preferred", 150, true, false, TextAnchor::UpperLeft, {10, 53.333336f, 96.66667f}, 33.333336f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* container = MakeRect("H", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {c.width, 100});
        auto* group = container->AddComponent<HorizontalLayoutGroup>();
        group->set_padding(RectOffset(10, 20, 5, 5));
        group->set_spacing(10);
        group->set_childControlWidth(c.controlWidth);
        group->set_childForceExpandWidth(c.forceExpandWidth);
        group->set_childForceExpandHeight(false);
        group->set_childAlignment(c.alignment);
        GameObject* kids[3];
        for (int i = 0; i < 3; ++i) kids[i] = Element(container, "E", 20, 50, 0);
        LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(container));
        for (int i = 0; i < 3; ++i) {
            const Placed p = PlacedIn(Rect(container), Rect(kids[i]));
            EXPECT_NEAR(p.x, c.xs[i], 1e-3) << i;
            EXPECT_NEAR(p.w, c.w, 1e-3) << i;
            EXPECT_NEAR(p.h, 30, 1e-4) << "cross axis takes the preferred height";
        }
        // The 40 is the vertical padding of 10 plus the child's height of 30; half of what is left
        // goes above the child.
        const float expectedTop = c.alignment == TextAnchor::MiddleRight ? 5 + (100 - 40) * 0.5f : 5;
        EXPECT_NEAR(PlacedIn(Rect(container), Rect(kids[0])).y, expectedTop, 1e-4);
        // Padding 30, spacing 20 and three children: their minimum of 20 when the group controls
        // the width, otherwise their current 40.
        EXPECT_FLOAT_EQ(group->minWidth(), 30 + (c.controlWidth ? 60 : 120) + 20);
        // Removed at once, so the next case does not share the canvas with it.
        Object::DestroyImmediate(container);
    }
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopAndCanReverse) {
    GameObject* container = MakeRect("V", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 400});
    auto* group = container->AddComponent<VerticalLayoutGroup>();
    group->set_padding(RectOffset(4, 6, 8, 2));
    group->set_spacing(5);
    group->set_childForceExpandHeight(false);
    GameObject* kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = Element(container, "E", 10, 10, 0, 20, 30 + 10.0f * static_cast<float>(i));
    LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(container));
    // 8 of top padding, then 8 + 30 + 5 = 43 and 43 + 40 + 5 = 88.
    const float tops[3] = {8, 43, 88};
    for (int i = 0; i < 3; ++i) {
        const Placed p = PlacedIn(Rect(container), Rect(kids[i]));
        EXPECT_NEAR(p.y, tops[i], 1e-4) << i;
        EXPECT_NEAR(p.x, 4, 1e-4);
        EXPECT_NEAR(p.w, 190, 1e-4) << "force-expanded width fills the padded area";
    }
    EXPECT_FLOAT_EQ(group->preferredHeight(), 10 + 30 + 40 + 50 + 10);

    group->set_reverseArrangement(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(container));
    EXPECT_NEAR(PlacedIn(Rect(container), Rect(kids[2])).y, 8, 1e-4);
    // Reversed, the rows of 50 and 40 come first, which puts the 30-high one at 108.
    EXPECT_NEAR(PlacedIn(Rect(container), Rect(kids[0])).y, 8 + 50 + 5 + 40 + 5, 1e-4);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoPart) {
    GameObject* container = MakeRect("V", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 400});
    auto* group = container->AddComponent<VerticalLayoutGroup>();
    group->set_childForceExpandHeight(false);
    Element(container, "A", 0, 0, 0, 0, 30);
    GameObject* ignored = Element(container, "Ignored", 0, 0, 0, 0, 30);
    ignored->GetComponent<LayoutElement>()->set_ignoreLayout(true);
    GameObject* hidden = Element(container, "Hidden", 0, 0, 0, 0, 30);
    hidden->SetActive(false);
    GameObject* last = Element(container, "B", 0, 0, 0, 0, 30);
    LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(container));
    EXPECT_EQ(group->rectChildren().size(), 2u);
    // Only A's 30 lies above B; neither the ignored nor the hidden row leaves a gap.
    EXPECT_NEAR(PlacedIn(Rect(container), Rect(last)).y, 30, 1e-4);
}

// The pass keeps each object's layout components between frames: whatever changes them in
// between must show in the next pass exactly as in a first one.
struct ElementChangeCase {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and get what they need from the
    // middle row.
    void (*change)(GameObject* middle);
    float middleHeight;  // the middle row's height after the change, 0 when it takes no part
    // Told apart from a height of 0: a row whose element is gone or disabled still counts as a
    // child with no height, while an ignoring or inactive one drops out of rectChildren.
    bool middleTakesPart;
};

TEST_F(LayoutTest, ElementChangesBetweenPassesShowInTheNextOne) {
    // Each case starts from a fresh container with three rows of 30. The added element of priority
    // 2 beats the first one, so 50 wins over 30. An ignoring element beside a normal one changes
    // nothing, because one element that does not ignore is enough to keep the row in.
    const ElementChangeCase cases[] = {
        {"an element of higher priority added",
         [](GameObject* go) {
             auto* e = go->AddComponent<LayoutElement>();
             e->set_layoutPriority(2);
             e->set_preferredHeight(50);
         },
         50, true},
        {"the element marked for destruction",
         [](GameObject* go) { Object::Destroy(go->GetComponent<LayoutElement>()); }, 0, true},
        {"the element destroyed now",
         [](GameObject* go) { Object::DestroyImmediate(go->GetComponent<LayoutElement>()); }, 0, true},
        {"the element disabled", [](GameObject* go) { go->GetComponent<LayoutElement>()->set_enabled(false); }, 0, true},
        {"the element set to ignore the layout",
         [](GameObject* go) { go->GetComponent<LayoutElement>()->set_ignoreLayout(true); }, 0, false},
        {"an ignoring element added beside it",
         [](GameObject* go) { go->AddComponent<LayoutElement>()->set_ignoreLayout(true); }, 30, true},
        {"the element replaced by another",
         [](GameObject* go) {
             Object::DestroyImmediate(go->GetComponent<LayoutElement>());
             go->AddComponent<LayoutElement>()->set_preferredHeight(45);
         },
         45, true},
        {"the element disabled and enabled again",
         [](GameObject* go) {
             auto* e = go->GetComponent<LayoutElement>();
             e->set_enabled(false);
             e->set_enabled(true);
         },
         30, true},
        {"the object deactivated", [](GameObject* go) { go->SetActive(false); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* container = MakeRect("V", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 400});
        auto* group = container->AddComponent<VerticalLayoutGroup>();
        group->set_childForceExpandHeight(false);
        GameObject* rows[3];
        for (auto& row : rows) row = Element(container, "Row", 0, 0, 0, 0, 30);
        LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(container));
        // The first pass has to be right before the change, since this is also when the components
        // get cached.
        ASSERT_NEAR(PlacedIn(Rect(container), Rect(rows[2])).y, 60, 1e-4);

        c.change(rows[1]);
        LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(container));
        EXPECT_EQ(group->rectChildren().size(), c.middleTakesPart ? 3u : 2u);
        if (c.middleTakesPart) {
            EXPECT_NEAR(Rect(rows[1])->rect().height(), c.middleHeight, 1e-4);
        }
        // The last row starts below the first row's 30 and the changed middle: a middle of 50 puts
        // it at 80.
        EXPECT_NEAR(PlacedIn(Rect(container), Rect(rows[2])).y, 30 + c.middleHeight, 1e-4);
        Step();  // deferred destruction ends; the frame's own pass agrees
        EXPECT_NEAR(PlacedIn(Rect(container), Rect(rows[2])).y, 30 + c.middleHeight, 1e-4);
        Object::DestroyImmediate(container);
    }
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    // Index of the child whose place is checked; x and y are its insets from the left and the top.
    int probe;
    float x, y;
};

TEST_F(LayoutTest, GridPositions) {
    // The inner area is 300 by 200, and cells step by 110 and 60. Flexible fits two columns, so
    // child 4 is in the third row at 10 + 2 * 60 = 130. Three columns need 320, so centring starts
    // them 10 further left, at 0, and child 4 in the middle column is at 110; two rows fill 110,
    // which gives 10 + 45 + 60 = 115. Running vertically, three rows fit: from the lower right
    // child 0 lands at 120, 130, and child 4, second in the next column, at 10, 70.
    const GridCase cases[] = {
        {"flexible", GridLayoutGroup::Constraint::Flexible, 2, GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal, TextAnchor::UpperLeft, 4, 10, 130},
        {"flexible second", GridLayoutGroup::Constraint::Flexible, 2, GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal, TextAnchor::UpperLeft, 1, 120, 10},
        {"three columns centred", GridLayoutGroup::Constraint::FixedColumnCount, 3, GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal, TextAnchor::MiddleCenter, 4, 110, 115},
        {"lower right, vertical", GridLayoutGroup::Constraint::Flexible, 2, GridLayoutGroup::Corner::LowerRight,
         GridLayoutGroup::Axis::Vertical, TextAnchor::UpperLeft, 0, 120, 130},
        {"lower right, vertical, last", GridLayoutGroup::Constraint::Flexible, 2, GridLayoutGroup::Corner::LowerRight,
         GridLayoutGroup::Axis::Vertical, TextAnchor::UpperLeft, 4, 10, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* container = MakeRect("G", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 220});
        auto* grid = container->AddComponent<GridLayoutGroup>();
        grid->set_padding(RectOffset(10, 10, 10, 10));
        grid->set_cellSize({100, 50});
        grid->set_spacing({10, 10});
        grid->set_constraint(c.constraint);
        grid->set_constraintCount(c.count);
        grid->set_startCorner(c.corner);
        grid->set_startAxis(c.axis);
        grid->set_childAlignment(c.alignment);
        std::vector<GameObject*> kids;
        for (int i = 0; i < 5; ++i) kids.push_back(MakeRect("C", container));
        LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(container));
        const Placed p = PlacedIn(Rect(container), Rect(kids[static_cast<std::size_t>(c.probe)]));
        EXPECT_NEAR(p.x, c.x, 1e-3);
        EXPECT_NEAR(p.y, c.y, 1e-3);
        EXPECT_NEAR(p.w, 100, 1e-4);
        EXPECT_NEAR(p.h, 50, 1e-4);
        Object::DestroyImmediate(container);
    }
}

TEST_F(LayoutTest, GridConstraintCountIsAtLeastOne) {
    auto* grid = MakeRect("G", canvas)->AddComponent<GridLayoutGroup>();
    // A count of zero or less would leave no column or row to fill, so the setter raises it to 1.
    grid->set_constraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
    grid->set_constraintCount(-4);
    EXPECT_EQ(grid->constraintCount(), 1);
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeEachFrame) {
    // The anchors span the full width, so with a size delta of 0 the width is the canvas's 800,
    // while the height is free for the fitter.
    GameObject* content = MakeRect("Content", canvas, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->set_padding(RectOffset(0, 0, 10, 10));
    group->set_spacing(5);
    group->set_childForceExpandHeight(false);
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(Element(content, "Row", 0, 0, 0, 10, 40));
    Step();
    // Padding 20, three rows of 40 and two gaps of 5.
    EXPECT_FLOAT_EQ(Rect(content)->rect().height(), 20 + 120 + 10);
    EXPECT_FLOAT_EQ(Rect(content)->rect().width(), 800) << "the unconstrained axis keeps its anchors";

    rows[1]->GetComponent<LayoutElement>()->set_preferredHeight(100);
    Step();
    // The rows are now 40, 100 and 40. Only the element changed, so its change has to reach the
    // fitter on the parent through the normal frame.
    EXPECT_FLOAT_EQ(Rect(content)->rect().height(), 20 + 180 + 10);
    // The fitter claims the height, marking it as driven by layout and not by hand.
    EXPECT_TRUE(HasAny(Rect(content)->drivenProperties(), DrivenTransformProperties::SizeDeltaY));

    fitter->set_verticalFit(ContentSizeFitter::FitMode::MinSize);
    Step();
    // The minimum heights of 10 count now, 3 * 10 = 30, whatever the rows prefer.
    EXPECT_FLOAT_EQ(Rect(content)->rect().height(), 20 + 30 + 10);
}

TEST_F(LayoutTest, LayoutPriorityPicksTheSource) {
    GameObject* go = MakeRect("Label", canvas);
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(20);
    text->set_text("abcd");
    // Four characters at font size 20 measure 10 each in this setup.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(Rect(go)), 40);
    auto* element = go->AddComponent<LayoutElement>();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(Rect(go)), 40) << "unset values fall through";
    element->set_preferredWidth(25);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(Rect(go)), 25) << "the higher priority wins, even when smaller";
    element->set_minWidth(30);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(Rect(go)), 30) << "preferred is at least min";
    element->set_enabled(false);
    // With the element disabled, its 25 and its minimum of 30 both stop counting and the text is
    // the source again.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(Rect(go)), 40);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(Rect(go)), 0);
}

}  // namespace
}  // namespace ui_test
