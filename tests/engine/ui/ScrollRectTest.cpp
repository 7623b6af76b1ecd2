/*
 * Exercises scrolling frame by frame: gliding, springing back, clamping, dragging, the wheel and
 * the normalized position. SetUp builds a vertical-only view, so one number, the content's
 * anchored y, describes its state: 0 shows the top, 400 (600 - 200) shows the bottom, and values
 * outside that range are past an edge. Tests set velocity or position, or call the pointer
 * handlers directly, and then advance frames with Step to let the ScrollRect react.
 */
#include <cmath>

#include "UITestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace ui_test {
namespace {

// Expected motion is computed with this step, so it has to equal the frame time Step uses.
constexpr float kDt = 1.0f / 60;

// A 200 x 200 view over a 200 x 600 content hanging from the view's top edge.
class ScrollRectTest : public UIFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        viewGo = MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
        viewGo->AddComponent<Image>();
        contentGo = MakeRect("Content", viewGo, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 600}, {0.5f, 1});
        scroll = viewGo->AddComponent<ScrollRect>();
        scroll->set_content(Rect(contentGo));
        scroll->set_horizontal(false);
        // One frame runs before the test body, so each test starts from a view that has already
        // been updated.
        Step();
    }
    float y() const { return Rect(contentGo)->anchoredPosition().y; }
    // Moves the content behind the ScrollRect's back, which is how the tests put it past an edge.
    void SetY(float v) { Rect(contentGo)->set_anchoredPosition({0, v}); }

    GameObject* canvas = nullptr;
    GameObject* viewGo = nullptr;
    GameObject* contentGo = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, InertiaDeceleratesByTheRatePerSecondAndStops) {
    scroll->set_velocity({0, 500});
    // The rate is the share of speed left after one second; its 60th root is the share left after
    // one frame, about 0.967.
    const float r = std::pow(0.135f, kDt);
    float v = 500, expected = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        Step();
        // Speed decays before it moves the content, so the first frame already travels at 500 * r.
        // Swapping these two lines would shift every expected position.
        v *= r;
        expected += v * kDt;
        EXPECT_NEAR(scroll->velocity().y, 500 * std::pow(r, static_cast<float>(frame)), 1e-2) << frame;
        EXPECT_NEAR(y(), expected, 1e-2) << frame;
    }
    Step(600);
    EXPECT_EQ(scroll->velocity().y, 0) << "below 1 unit per second the glide stops";
    const float stopped = y();
    // 500 / 60 * r / (1 - r) is about 245.6, short of the edge at 400, so no spring interferes.
    // The tolerance covers the tail cut off when the glide stops.
    EXPECT_NEAR(stopped, 500 * kDt * r / (1 - r), 3.0f) << "the glide covers the geometric sum";
    Step(5);
    EXPECT_EQ(y(), stopped);
}

TEST_F(ScrollRectTest, ElasticReturnIsACriticallyDampedStep) {
    SetY(-50);
    Step();
    float speed = 0;
    // The spring starts at rest and aims at the edge, 0, with a smoothing time of 0.1 seconds.
    const float expected = Mathf::SmoothDamp(-50, 0, speed, 0.1f, Mathf::Infinity, kDt);
    EXPECT_NEAR(y(), expected, 1e-4);
    EXPECT_GT(y(), -50);
    Step(120);
    EXPECT_NEAR(y(), 0, 0.01f);
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdge) {
    scroll->set_movementType(ScrollRect::MovementType::Clamped);
    // At this speed one frame covers over 300 units, so the second would overshoot 400 without the
    // clamp.
    scroll->set_velocity({0, 20000});
    Step(30);
    EXPECT_NEAR(y(), 400, 1e-3);
    // Clears the remaining velocity so that only the clamp acts on the new position.
    scroll->StopMovement();
    SetY(-30);
    Step();
    EXPECT_NEAR(y(), 0, 1e-3);
}

TEST_F(ScrollRectTest, UnrestrictedNeverSpringsBack) {
    scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
    SetY(-80);
    Step(30);
    EXPECT_FLOAT_EQ(y(), -80);
}

TEST_F(ScrollRectTest, DragFollowsThePointerWithARubberBandPastTheEdge) {
    // No event system is needed because the handlers are called directly.
    PointerEventData e(nullptr);
    e.position = {400, 300};
    e.pressPosition = e.position;
    scroll->OnInitializePotentialDrag(e);
    scroll->OnBeginDrag(e);
    EXPECT_TRUE(scroll->dragging());
    e.position = {400, 400};
    scroll->OnDrag(e);
    EXPECT_FLOAT_EQ(y(), 100);
    // 100 units past the top of a 200-unit view: the band gives 1 - 1 / (1 + 0.55 * 100 / 200) of it.
    e.position = {400, 200};
    scroll->OnDrag(e);
    // The pointer is 100 below its start, so the unbanded y would be -100. The band yields about
    // 0.216 of the view's 200 units, hence roughly -43.1.
    EXPECT_NEAR(y(), -(1 - 1 / 1.275f) * 200, 1e-3);
    scroll->OnEndDrag(e);
    EXPECT_FALSE(scroll->dragging());
    Step(120);
    EXPECT_NEAR(y(), 0, 0.01f);
}

TEST_F(ScrollRectTest, ReleaseVelocityComesFromTheLastFrames) {
    PointerEventData e(nullptr);
    e.position = {400, 300};
    scroll->OnBeginDrag(e);
    for (int i = 1; i <= 10; ++i) {
        e.position = {400, 300 + 10.0f * static_cast<float>(i)};
        // The drag comes before the Step, so each frame sees 10 units of movement to derive its
        // velocity from.
        scroll->OnDrag(e);
        Step();
    }
    EXPECT_GT(scroll->velocity().y, 300) << "10 units per frame at 60 frames a second approaches 600";
    EXPECT_LT(scroll->velocity().y, 600);
    scroll->OnEndDrag(e);
    const float released = y();
    Step();
    EXPECT_GT(y(), released) << "the content glides on";
}

TEST_F(ScrollRectTest, NormalizedPositionAndValueChanged) {
    int changes = 0;
    Vector2 last;
    scroll->onValueChanged().Add([&](Vector2 v) {
        ++changes;
        last = v;
    });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "at the top";
    scroll->set_verticalNormalizedPosition(0);
    // y is (1 - n) * 400, so 0 gives 400 and 0.25 gives 300.
    EXPECT_FLOAT_EQ(y(), 400);
    Step();
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(last.y, 0);
    scroll->set_verticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(y(), 300);
    Step();
    EXPECT_EQ(changes, 2);
    Step();
    EXPECT_EQ(changes, 2) << "no move, no event";
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
    scroll->set_scrollSensitivity(10);
    PointerEventData e(nullptr);
    e.scrollDelta = {0, -3};
    scroll->OnScroll(e);
    // The wheel delta is negated and scaled, -(-3) * 10 = 30, and takes effect without a Step.
    EXPECT_FLOAT_EQ(y(), 30);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysPut) {
    // A content of 100 in a view of 200 leaves no scroll range, so any offset counts as past the
    // edge.
    Rect(contentGo)->set_sizeDelta({200, 100});
    Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    SetY(20);
    Step(120);
    EXPECT_NEAR(y(), 0, 0.01f) << "a short list springs back to its rest place";
}

}  // namespace
}  // namespace ui_test
