// Two-finger and wheel zoom of a scroll view's content, through the pinch-aware input module.
#include <cmath>

#include "engine/ui/RectTransformUtility.h"
#include "widgets/scroll/ScrollRectPinching.h"
#include "ScrollTestSupport.h"

namespace scroll_test {
namespace {

using CV::ScrollRectPinching;
using Movement = engine::ui::ScrollRect::MovementType;

// Drives a pinch through simulated touches and reads the zoom back from the content's transform. A
// test builds its view first, then puts two fingers down with StartPinch and moves them with
// Fingers. Each of these calls runs a frame, so the view reacts before the next expectation. The
// last finger positions stay in m_A and m_B, from which Mid and the distances are taken. Tests
// that loop over several views lift the fingers between cases, because touch ids 0 and 1 are used
// again.
class PinchZoomTest : public ScrollFixture {
protected:
    // A 400 x 400 view centred at (400, 300) with a centred content of the given size.
    ScrollRectPinching* MakeZoom(Movement movement, Vector2 contentSize = {400, 400}, bool horizontal = true, bool vertical = true) {
        auto* view = MakeView<ScrollRectPinching>("Zoom", {400, 300}, {400, 400}, contentSize, horizontal, vertical, nullptr, true);
        view->set_movementType(movement);
        Step();
        return view;
    }
    // Both fingers down in one frame, then the first moves 10 px outward so the pinch begins.
    void StartPinch(Vector2 a, Vector2 b) {
        engine::Input::BeginTouch(0, a);
        engine::Input::BeginTouch(1, b);
        Step();
        // The offset runs along a - b, so the fingers must start at two different points. With a
        // at (350, 300) and b at (450, 300) the first finger goes to (340, 300), and the pinch is
        // measured from a distance of 110, not 100.
        Fingers(a + (a - b).normalized() * 10, b);
    }
    // Both touches move before the single frame runs, so the view sees one new pair and not two
    // half-finished ones.
    void Fingers(Vector2 a, Vector2 b) {
        engine::Input::MoveTouch(0, a);
        engine::Input::MoveTouch(1, b);
        Step();
        m_A = a;
        m_B = b;
    }
    void Lift() {
        engine::Input::EndTouch(0);
        engine::Input::EndTouch(1);
        Step();
    }
    // The result is in the content's own space, which moves and scales with it. The same value
    // before and after a zoom therefore means that the same spot of the content lies under that
    // screen point.
    Vector2 ContentPointUnder(ScrollRectPinching* view, Vector2 screen) {
        Vector2 local;
        EXPECT_TRUE(engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(view->content(), screen, nullptr, local));
        return local;
    }
    static float ScaleX(ScrollRectPinching* view) { return view->content()->localScale().x; }
    Vector2 Mid() const { return (m_A + m_B) * 0.5f; }
    Vector2 m_A, m_B;
};

TEST_F(PinchZoomTest, TheContentPointUnderTheFingersStaysThereWithinTheLimits) {
    const struct {
        const char* name;
        float spread;  // final finger distance / start distance
        float scale;
    } cases[] = {{"spread 1.5", 1.5f, 1.5f}, {"spread three times: the maximum", 3, 2}, {"a tenth: the minimum", 0.1f, 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = MakeZoom(Movement::Unrestricted);
        StartPinch({350, 300}, {450, 300});
        ASSERT_TRUE(view->pinching());
        // 110 after StartPinch, with the midpoint at (395, 300). That is why the path of the
        // centre below starts from 395.
        const float start = Vector2::Distance(m_A, m_B);
        const Vector2 held = ContentPointUnder(view, Mid());
        // Spread (or close) in eight frames while the pair drifts up and to the right.
        for (int i = 1; i <= 8; ++i) {
            // Runs from just past 1 to the full spread: for 1.5 the first frame has 1.0625 and the
            // eighth 1.5. The finger distance is start times f, so f is also the scale expected
            // while no limit is reached.
            const float f = 1 + (c.spread - 1) * static_cast<float>(i) / 8;
            const Vector2 centre = Vector2(395, 300) + Vector2(3, 2) * static_cast<float>(i);
            Fingers(centre - Vector2(start * f / 2, 0), centre + Vector2(start * f / 2, 0));
            // Once the scale stops at a limit it no longer follows the fingers, and the held point
            // slips away from them. For the spread of three, f reaches 2 in the fourth frame, so
            // only the first three frames are compared.
            if (ScaleX(view) > 0.1f && ScaleX(view) < 2) {
                const Vector2 now = ContentPointUnder(view, Mid());
                EXPECT_NEAR(now.x, held.x, 1e-4) << i;
                EXPECT_NEAR(now.y, held.y, 1e-4) << i;
            }
        }
        EXPECT_NEAR(ScaleX(view), c.scale, 1e-5);
        EXPECT_EQ(view->content()->localScale(), Vector3(ScaleX(view), ScaleX(view), ScaleX(view)));
        // At a limit the content only follows the midpoint.
        const Vector2 before = view->content()->anchoredPosition();
        // Only the spread of three ends with a scale unlike its spread, 2 against 3, so this step
        // runs for that case alone. The fingers move as a pair with their distance unchanged, and
        // the content has to shift by exactly their (10, 5).
        if (c.scale != c.spread) {
            Fingers(m_A + Vector2(10, 5), m_B + Vector2(10, 5));
            EXPECT_NEAR(view->content()->anchoredPosition().x, before.x + 10, 1e-3);
            EXPECT_NEAR(view->content()->anchoredPosition().y, before.y + 5, 1e-3);
        }
        Lift();
        EXPECT_FALSE(view->pinching());
        engine::Object::Destroy(view->gameObject());
        // Gives the destroyed view a frame to go away, so that it does not take the touches of the
        // next case.
        Step();
    }
}

TEST_F(PinchZoomTest, AViewScrollingOnlyVerticallyNeverMovesSideways) {
    auto* view = MakeZoom(Movement::Unrestricted, {400, 400}, false, true);
    StartPinch({300, 300}, {400, 300});
    // The distance grows from 110 to 180, a scale of about 1.64, while the midpoint moves from
    // (345, 300) to (370, 330). Both the drift and the zoom around an off-centre point would shift
    // x if the horizontal axis were free.
    Fingers({280, 330}, {460, 330});
    EXPECT_GT(ScaleX(view), 1.5f);
    EXPECT_EQ(view->content()->anchoredPosition().x, 0);
    EXPECT_NE(view->content()->anchoredPosition().y, 0);
}

TEST_F(PinchZoomTest, FingersStartingOnOneSpotStartNoPinch) {
    auto* view = MakeZoom(Movement::Unrestricted);
    engine::Input::BeginTouch(0, {300, 300});
    engine::Input::BeginTouch(1, {320, 300});
    Step();
    // A pinch compares each distance with the one it began at, and a beginning distance of zero
    // gives no usable ratio.
    Fingers({300, 300}, {300, 300});  // the second finger's move starts the pinch, on the first
    EXPECT_FALSE(view->pinching());
    // Moving apart to 100 px afterwards must not start the pinch late either: scale and position
    // stay as they were.
    Fingers({250, 300}, {350, 300});
    EXPECT_EQ(view->content()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(view->content()->anchoredPosition(), Vector2(0, 0));
}

TEST_F(PinchZoomTest, AContentZoomedBelowTheViewIsCoveredAsTheMovementTypeSays) {
    const struct {
        Movement movement;
        // Clamped gets no extra frames, so the frame inside Lift must already restore full cover.
        // Elastic has 128 frames to ease back to within 0.01, and Unrestricted must still hold 0.5
        // after the same time.
        int framesAfter;
        float scale;
        float tolerance;
    } cases[] = {{Movement::Clamped, 0, 1, 0}, {Movement::Elastic, 128, 1, 1e-2f}, {Movement::Unrestricted, 128, 0.5f, 1e-5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.movement));
        auto* view = MakeZoom(c.movement);
        // Otherwise the speed left over from closing the fingers would go on changing the scale
        // after the lift and blur what the movement type does.
        view->set_inertia(false);
        StartPinch({300, 300}, {500, 300});
        Fingers({347.5f, 300}, {452.5f, 300});  // half the 210 of the begin
        // Holds for all three movement types: while the fingers are down the content may be
        // smaller than the view, and covering starts on release.
        EXPECT_NEAR(ScaleX(view), 0.5f, 1e-5);
        Lift();
        Step(c.framesAfter);
        EXPECT_NEAR(ScaleX(view), c.scale, c.tolerance);
        engine::Object::Destroy(view->gameObject());
        Step();
    }
}

TEST_F(PinchZoomTest, InertiaDecaysByTheDecelerationRatePerSecond) {
    auto* view = MakeZoom(Movement::Unrestricted);
    // The fingers spread from 110 to 270, a scale of about 2.45, which the maximum of 2 seen in
    // the other tests would cut off. Room above that is needed for the inertia to keep growing the
    // scale.
    view->set_maxScale({10, 10, 10});
    StartPinch({350, 300}, {450, 300});
    for (int i = 1; i <= 4; ++i) Fingers({340.0f - 20 * i, 300}, {450.0f + 20 * i, 300});
    Lift();
    float v = view->pinchVelocity();
    ASSERT_GT(v, 1);
    // The rate is the share of speed kept after a whole second. Raising it to the frame time gives
    // the share kept per frame, so the slowdown does not depend on the frame rate.
    const float rate = std::pow(view->decelerationRate(), static_cast<float>(kDt));
    for (int i = 0; i < 4; ++i) {
        const float scale = ScaleX(view);
        Step();
        EXPECT_NEAR(view->pinchVelocity(), v * rate, 1e-4f * v);
        // The speed decays first and the scale then grows by the decayed speed, so the new
        // velocity is used here and not v.
        EXPECT_NEAR(ScaleX(view), scale + static_cast<float>(kDt) * view->pinchVelocity(), 1e-5f);
        v = view->pinchVelocity();
    }
    // Multiplying by the rate only creeps towards zero, so the exact zero expected below needs a
    // cut-off for small speeds. The frame limit keeps the loop from running on if that never
    // comes.
    for (int i = 0; i < 64 * 10 && view->pinchVelocity() != 0; ++i) Step();
    EXPECT_EQ(view->pinchVelocity(), 0);
    const float rested = ScaleX(view);
    Step(5);
    EXPECT_EQ(ScaleX(view), rested);
}

TEST_F(PinchZoomTest, TheWheelZoomsAroundThePointerUpToTheMaximum) {
    auto* view = MakeZoom(Movement::Unrestricted);
    engine::Input::SetMousePosition({450, 300});
    Step();
    engine::Input::SetScrollDelta({0, 1});
    Step();
    EXPECT_EQ(view->content()->localScale(), Vector3(2, 2, 2));
    // The pointer is 50 to the right of the view's centre. Going from scale 1 to 2 moves the
    // content point under it from 50 to 100, so the content has to shift by -50 to bring it back.
    EXPECT_NEAR(view->content()->anchoredPosition().x, -50, 1e-4) << "the point under the pointer stays";
    engine::Input::SetScrollDelta({0, 3});
    Step();
    EXPECT_EQ(view->content()->localScale(), Vector3(2, 2, 2));
    // The wheel step is multiplied by the sensitivity and added to the scale: 2 + 0.5 * -1 = 1.5.
    view->set_scrollSensitivity(0.5f);
    engine::Input::SetScrollDelta({0, -1});
    Step();
    EXPECT_EQ(view->content()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
}

TEST_F(PinchZoomTest, CoverFactorIsThatOfTheAxisFallingShortMost) {
    const struct {
        Movement movement;
        Vector2 content;
        float scale;
        // View size over scaled content size on the worse axis: a 200 x 100 content in the 400 x
        // 400 view gives 2 and 4, so 4. An exact fit gives 1, while content larger on both axes
        // gives 0. Zero is also the answer for an unrestricted view and for a zero size or scale,
        // where the division would have no finite result.
        float factor;
    } cases[] = {
        {Movement::Elastic, {400, 400}, 1, 1},     {Movement::Elastic, {800, 800}, 1, 0},   {Movement::Elastic, {200, 800}, 1, 2},
        {Movement::Clamped, {800, 200}, 1, 2},     {Movement::Clamped, {200, 100}, 1, 4},   {Movement::Clamped, {100, 200}, 1, 4},
        {Movement::Elastic, {400, 400}, 0.5f, 2},  {Movement::Unrestricted, {100, 100}, 1, 0},
        {Movement::Elastic, {0, 400}, 1, 0},       {Movement::Elastic, {400, 0}, 1, 0},     {Movement::Elastic, {400, 400}, 0, 0},
    };
    for (const auto& c : cases) {
        auto* view = MakeView<ScrollRectPinching>("Zoom", {400, 300}, {400, 400}, c.content, true, true, nullptr, true);
        view->set_movementType(c.movement);
        view->content()->set_localScale({c.scale, c.scale, c.scale});
        EXPECT_FLOAT_EQ(view->CalculateScale(0), c.factor) << c.content.ToString() << " at " << c.scale;
        // No frame runs in this loop, so the view is removed at once and not by a deferred
        // destroy.
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(PinchZoomTest, APositionOrScaleThatIsNotFiniteIsNeverApplied) {
    auto* view = MakeZoom(Movement::Unrestricted);
    const float nan = std::nanf("");
    // Each of the two calls pairs one bad value with a usable one. Neither half may be applied, so
    // the scale of 2 given here must not show up either.
    view->SetContentAnchoredPositionAndScale({nan, 0}, {2, 2, 2});
    view->SetContentAnchoredPositionAndScale({0, 0}, {INFINITY, 1, 1});
    EXPECT_EQ(view->content()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(view->content()->anchoredPosition(), Vector2(0, 0));
    // A finite pair goes through afterwards, so a refused call leaves nothing behind that blocks
    // later ones.
    view->SetContentAnchoredPositionAndScale({5, 6}, {2, 2, 2});
    EXPECT_EQ(view->content()->anchoredPosition(), Vector2(5, 6));
}

}  // namespace
}  // namespace scroll_test
