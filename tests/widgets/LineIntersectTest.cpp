// Where a screen segment first crosses UI rectangles, on an overlay canvas of 800 x 600: one
// fixed rectangle, and the visible graphics under chosen roots with exclusions and nesting.
#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticle.h"
#include "engine/ui/UITestSupport.h"
#include "widgets/intersect/LineIntersect.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using CV::LineAndRootChildrenIntersect;
using CV::LineIntersectWithFixedRect;

class LineIntersectTest : public UIFixture {
protected:
    GameObject* canvas = MakeCanvas();
    ~LineIntersectTest() override { Screen::ClearSafeArea(); }
};

TEST_F(LineIntersectTest, FixedRectAnswersTheCrossingNearestTheStart) {
    // Edges at x 350 and 450, y 250 and 350.
    GameObject* box = MakeRect("Box", canvas);
    auto* line = canvas->AddComponent<LineIntersectWithFixedRect>();
    EXPECT_EQ(line->GetLineIntersectRect({300, 300, 0}, {500, 300, 0}), Vector2(0, 0));  // no rectangle yet
    line->FixedRect = Rect(box);
    struct Case {
        Vector3 from, to;
        Vector2 answer;
        const char* what;
    };
    const Case cases[] = {
        {{300, 300, 0}, {500, 300, 0}, {350, 300}, "left edge first"},
        {{500, 320, 0}, {300, 320, 0}, {450, 320}, "right edge first"},
        {{400, 200, 0}, {400, 300, 0}, {400, 250}, "bottom edge"},
        {{0, 0, 0}, {10, 10, 0}, {400, 250}, "nothing crossed: the previous answer"},
        {{300, 300, 0}, {350, 300, 0}, {400, 250}, "ending on an edge is no crossing"},
        {{300, 300, 1}, {500, 300, 1}, {400, 250}, "off the screen plane"},
    };
    for (const Case& c : cases) EXPECT_EQ(line->GetLineIntersectRect(c.from, c.to), c.answer) << c.what;

    // A crossing outside the safe area is ignored even when it is the nearest.
    Screen::set_safeArea(engine::Rect(400, 0, 400, 600));
    EXPECT_EQ(line->GetLineIntersectRect({300, 300, 0}, {500, 300, 0}), Vector2(450, 300));
}

class RootChildrenTest : public LineIntersectTest {
protected:
    GameObject* include = MakeRect("Include", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* exclude = MakeRect("Exclude", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    LineAndRootChildrenIntersect* finder = nullptr;

    Image* Box(GameObject* parent, const char* name, Vector2 centre, Vector2 size) {
        // Children of full-screen parents: anchored at the screen centre (400, 300).
        GameObject* go = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, centre - Vector2(400, 300), size);
        return go->AddComponent<Image>();
    }
    void Start() {
        finder = canvas->AddComponent<LineAndRootChildrenIntersect>();
        finder->uiRoot = canvas;
        finder->includeGameObjects = {include, nullptr};
        finder->excludeGameobjects = {exclude};
        Step();
    }
};

TEST_F(RootChildrenTest, NearestCrossingAmongVisibleUnnestedRectangles) {
    Box(include, "Card", {300, 300}, {100, 100});               // x 250..350
    Box(include, "Inner", {300, 300}, {20, 20});  // inside Card
    Box(include, "Holder", {700, 300}, {10, 10});
    Box(exclude, "Skipped", {600, 300}, {100, 100});
    Image* faded = Box(include, "Faded", {500, 300}, {100, 100});
    faded->gameObject()->AddComponent<engine::ui::CanvasGroup>()->set_alpha(0);
    GameObject* fx = MakeRect("Fx", include);
    fx->AddComponent<engine::ui::UIParticle>();
    Box(fx, "Spark", {320, 300}, {4, 4});
    Start();

    // From inside the card: the inner box (edge 310) is nested, the spark is a particle's.
    EXPECT_EQ(finder->GetLineIntersectRect({300, 300, 0}, {800, 300, 0}), Vector2(350, 300));
    EXPECT_EQ(finder->GetLineIntersectRect({0, 300, 0}, {800, 300, 0}), Vector2(250, 300));
    EXPECT_EQ(finder->GetLineIntersectRect({0, 10, 0}, {800, 10, 0}), Vector2(0, 0));
    // Past the card: the faded and the excluded boxes take no part, the holder (695..705) does.
    EXPECT_EQ(finder->GetLineIntersectRect({470, 300, 0}, {800, 300, 0}), Vector2(695, 300));
    EXPECT_EQ(finder->GetLineIntersectRect({800, 300, 0}, {600, 300, 0}), Vector2(705, 300));
}

TEST_F(RootChildrenTest, MovedRectanglesFollowAndDestroyedOnesAreDropped) {
    Image* card = Box(include, "Card", {300, 300}, {100, 100});
    Image* other = Box(include, "Other", {300, 500}, {40, 40});
    Start();
    EXPECT_EQ(finder->GetLineIntersectRect({0, 300, 0}, {800, 300, 0}), Vector2(250, 300));
    EXPECT_EQ(finder->rects().size(), 2u);

    Rect(card->gameObject())->set_anchoredPosition({-300, 0});  // now x 50..150
    EXPECT_EQ(finder->GetLineIntersectRect({0, 300, 0}, {800, 300, 0}), Vector2(50, 300));

    Object::Destroy(other->gameObject());
    Step();
    finder->GetLineIntersectRect({0, 300, 0}, {800, 300, 0});
    EXPECT_EQ(finder->rects().size(), 1u);
    EXPECT_TRUE(finder->rects().contains(card->GetInstanceID()));
}

}  // namespace
}  // namespace widgets_test
