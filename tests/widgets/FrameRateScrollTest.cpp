// The frame-rate boost of dragged lists and their release velocity, through real touches.
#include <cmath>
#include <functional>
#include <optional>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "widgets/scroll/FrameRateScroll.h"
#include "ScrollTestSupport.h"

namespace scroll_test {
namespace {

using CV::ScrollDragEx;
using CV::ScrollRectEx;

// These must match the logged texts character for character, since one test below compares the
// whole log.
const char* kBoost = "SetHighFrameRate:设置帧率：60";
const char* kDrop = "ResetFrameRate:设置帧率：帧率重置";

// Both forms of the boost are driven through one set of helpers: ScrollDragEx, a component added
// beside a plain ScrollRect, and ScrollRectEx, which is the scroll view itself.
class FrameRateScrollTest : public ScrollFixture {
protected:
    // A tall list of either form, its drag velocity kept (deceleration rate 1) unless asked.
    engine::ui::ScrollRect* MakeList(bool withDragEx, float decelerationRate = 1) {
        // The cast gives both branches of the conditional one pointer type; ScrollRect and
        // ScrollRectEx pointers come from different template instances.
        engine::ui::ScrollRect* view = withDragEx
            ? static_cast<engine::ui::ScrollRect*>(MakeView<engine::ui::ScrollRect>("List", {50, 50}, {300, 300}, {300, 3000}, false, true))
            : MakeView<ScrollRectEx>("List", {50, 50}, {300, 300}, {300, 3000}, false, true);
        if (withDragEx) view->gameObject()->AddComponent<ScrollDragEx>();
        view->set_decelerationRate(decelerationRate);
        // One frame settles the new list before a test touches it.
        Step();
        return view;
    }
    std::size_t Count(const char* text) { return m_Player.log().Count(text); }
};

// Surrounding spaces, tabs and newlines and the letter case are ignored, but the rest must be the
// whole word: "truee" fails, and so do "1" and "yes".
TEST(FrameRateTextTest, UnlockFpsIsABooleanTextInAnyCaseWithSpacesIgnored) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {" TRUE ", true}, {"\tTrue\n", true}, {"false", false}, {"yes", false},
                 {"", false},    {"1", false},     {"truee", false}};
    for (const auto& c : cases) EXPECT_EQ(CV::ParseBoolText(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(FrameRateScrollTest, DraggingBoostsAndRestingOrDisablingDropsAsThePreferenceSays) {
    // A missing value stands for a deleted key, which must act like any text that is not true and
    // give a rest rate of 30.
    const struct {
        std::optional<const char*> pref;
        int rest;
    } prefs[] = {{"true", 60}, {" TRUE ", 60}, {"false", 30}, {"yes", 30}, {std::nullopt, 30}};
    for (bool withDragEx : {false, true}) {
        for (const auto& p : prefs) {
            SCOPED_TRACE(std::string(withDragEx ? "ScrollDragEx" : "ScrollRectEx") + " UnlockFPS=" + (p.pref ? *p.pref : "(missing)"));
            if (p.pref)
                engine::PlayerPrefs::SetString("UnlockFPS", *p.pref);
            else
                engine::PlayerPrefs::DeleteKey("UnlockFPS");
            // 45 is neither the boosted rate nor a rest rate, so a match with 60 or 30 proves that
            // the widget wrote it.
            engine::Application::set_targetFrameRate(45);
            // A real deceleration rate is needed here, because at the default of 1 in this helper
            // the list would never come to rest.
            auto* view = MakeList(withDragEx, 0.135f);
            // The log grows across all passes of the loops, so counts are compared with what was
            // there before this pass.
            const std::size_t boosts = Count(kBoost), drops = Count(kDrop);

            // Drag: boosted at the begin, and it stays so while the list glides.
            Stroke({{200, 100}, {200, 130}, {200, 160}, {200, 190}}, false);
            // The finger is still down at this point; the stroke was told not to release.
            EXPECT_EQ(engine::Application::targetFrameRate(), 60);
            EXPECT_EQ(Count(kBoost), boosts + 1);
            Release();
            Step(3);
            EXPECT_GT(view->velocity().sqrMagnitude(), 1.0f) << "still gliding";
            EXPECT_EQ(Count(kDrop), drops);
            // Stop: dropped once, to the rest rate.
            for (int i = 0; i < 600 && view->velocity().sqrMagnitude() > 0; ++i) Step();
            // One more frame lets the widget notice that the velocity has reached zero and drop
            // the rate.
            Step();
            EXPECT_EQ(engine::Application::targetFrameRate(), p.rest);
            EXPECT_EQ(Count(kDrop), drops + 1);
            Step(5);
            EXPECT_EQ(Count(kDrop), drops + 1) << "a rested list drops once";

            // Disabling mid-glide drops at once.
            Stroke({{200, 100}, {200, 130}, {200, 160}, {200, 190}});
            Step(2);
            EXPECT_EQ(engine::Application::targetFrameRate(), 60);
            ASSERT_GT(view->velocity().sqrMagnitude(), 1.0f);
            // With an unlocked preference the rest rate is also 60, so the drop would be
            // invisible. Setting 45 first makes the disabling itself write the value checked
            // below.
            engine::Application::set_targetFrameRate(45);
            // The part to disable differs: the helper component in one form, the scroll view in
            // the other.
            if (withDragEx)
                view->gameObject()->GetComponent<ScrollDragEx>()->set_enabled(false);
            else
                view->set_enabled(false);
            EXPECT_EQ(engine::Application::targetFrameRate(), p.rest);
            // The second drop of this pass; the first came when the earlier glide ended.
            EXPECT_EQ(Count(kDrop), drops + 2);
            engine::Object::Destroy(view->gameObject());
            Step();
        }
    }
}

TEST_F(FrameRateScrollTest, DragExMeasuresTheReleaseFromTheLastTurnAndLogsItExactly) {
    auto* view = MakeList(true);
    // Clears what the setup wrote, because the comparison at the end covers the entire log.
    m_Player.log().Clear();
    // Up, down, then up again at y 130: the sample starts there, three frames before release.
    Stroke({{100, 100}, {100, 115}, {100, 105}, {100, 130}, {100, 145}, {100, 160}});
    // Twice the distance since the last turn over the time since it: 160 - 130 = 30 px in three
    // frames of 1/64 s, 0.046875 s, gives 2 x 30 / 0.046875 = 1280.
    EXPECT_EQ(view->velocity(), Vector2(0, 1280));
    const std::vector<std::string> expected = {
        "ScrollDragEx 方向改变 UP",  // the begin checks the direction before it boosts
        kBoost,
        "ScrollDragEx 方向改变 Down",
        "ScrollDragEx 方向改变 UP",
        "OnEndDrag:lastPos:(100.00, 130.00, 0.00),currPos:(100.00, 160.00),v:(0.0000, 1280.0000),t:0.0469"};
    // Comparing the full list checks the order and also rejects any extra message, such as a
    // second boost during the same drag.
    EXPECT_EQ(m_Player.log().Texts(), expected);
}

// Only turns across the scroll axis restart the measurement: left/right for a vertical list,
// up/down for a horizontal one.
TEST_F(FrameRateScrollTest, RectExResetsItsSampleOnlyWhenThePointerTurnsAcrossItsAxis) {
    const struct {
        const char* name;
        bool horizontal;
        std::vector<Vector2> points;
        // With 1/64 s frames the first case starts at y 112, where the move passes 10 px, and is
        // released at 148 four frames later: 2 x 36 x 16 = 1152. In the second, the turn left at y
        // 136 leaves 12 px in two frames: 2 x 12 x 32 = 768.
        Vector2 velocity;  // 2 x (release - sample) / time since the sample
    } cases[] = {
        // The begin (the first move past 10 px) takes a sample; so does each turn that counts.
        {"vertical, never turning: from the drag start", false, {{100, 100}, {100, 112}, {100, 124}, {100, 136}, {100, 148}}, {0, 2 * 36 * 16}},
        {"vertical, turning right then left", false, {{100, 100}, {100, 112}, {104, 124}, {96, 136}, {96, 148}}, {0, 2 * 12 * 32}},
        {"vertical, an up/down turn does not count", false, {{100, 100}, {100, 112}, {100, 124}, {100, 118}, {100, 130}}, {0, 2 * 18 * 16}},
        {"horizontal, an up/down turn counts", true, {{148, 100}, {136, 100}, {124, 104}, {112, 96}, {100, 96}}, {-2 * 12 * 32, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is larger than the view in both directions, so one set of sizes serves both
        // axes and only the flags choose which scrolls.
        auto* view = MakeView<ScrollRectEx>("List", {50, 50}, {300, 300}, {3000, 3000}, c.horizontal, !c.horizontal);
        // A rate of 1 keeps the release velocity undamped until it is read.
        view->set_decelerationRate(1);
        Step();
        Stroke(c.points);
        EXPECT_NEAR(view->velocity().x, c.velocity.x, 0.01f);
        EXPECT_NEAR(view->velocity().y, c.velocity.y, 0.01f);
        engine::Object::Destroy(view->gameObject());
        Step();
    }
}

// No time passes between sample and release, so a velocity computed from them would divide by
// zero. The widget must then leave the value the list measured itself.
TEST_F(FrameRateScrollTest, AnEndInTheSameInstantKeepsTheListsOwnVelocity) {
    for (bool withDragEx : {false, true}) {
        SCOPED_TRACE(withDragEx ? "ScrollDragEx" : "ScrollRectEx");
        auto* view = MakeList(withDragEx);
        // Scaled time stands still: the sample and the release share one instant.
        engine::Time::set_timeScale(0);
        Stroke({{200, 100}, {200, 130}, {200, 160}}, false);
        const Vector2 before = view->velocity();
        // The list has a velocity although scaled time is stopped, so the check after the release
        // compares something other than zero with zero.
        ASSERT_GT(before.y, 1.0f) << "the list measured its own drag";
        Release();
        EXPECT_TRUE(std::isfinite(view->velocity().y));
        EXPECT_EQ(view->velocity(), before);
        // The time scale is global and has to be put back before the next pass and the tests that
        // follow.
        engine::Time::set_timeScale(1);
        engine::Object::Destroy(view->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace scroll_test
