/*
 * Boots a game manager with one frame-rate startup file and checks when the counter exists, what
 * its label says, and where and how large it is drawn. A fixed time step makes the label
 * predictable to the last digit. A helper struct writes the files, creates the manager and
 * restores the debug flag when destroyed. The last test covers the singleton base on its own,
 * without a manager.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/fps/FrameRateCounter.h"
#include "framework/utility/MonoSingleton.h"
#include "support/TestPlayer.h"

namespace CV::FrameRateCounter {
namespace {

using testing_support::TestPlayer;

// Returns null when no system has the counter's type, which is how the release case is recognised.
FrameRateCounterSystem* Find(GameManager* m) {
    for (SystemBase* s : m->systems())
        if (auto* f = dynamic_cast<FrameRateCounterSystem*>(s)) return f;
    return nullptr;
}

// The player is built first and the files are written before AddComponent, because the manager
// loads them while it is being added.
struct Boot {
    explicit Boot(double dt, bool debug) : player(dt) {
        RegisterFrameworkTypes();
        engine::Application::set_isDebugBuild(false);
        if (debug) player.WritePersistent("GameConfig.json", R"({"debug": true})");
        player.WriteBuiltin("Startup/Fps.json",
                            R"({"$type": "CV.FrameRateCounter.FrameRateCounterStartup", "m_WakeupState": "Awake"})");
        manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("Startup");
    }
    ~Boot() { engine::Application::set_isDebugBuild(true); }
    TestPlayer player;
    GameManager* manager;
};

TEST(FrameRateCounter, ExistsOnlyInDebug) {
    {
        // The inner braces destroy this boot before the next begins, so two players never exist at
        // once.
        Boot off(0.1, false);
        EXPECT_EQ(Find(off.manager), nullptr);
    }
    Boot on(0.1, true);
    ASSERT_NE(Find(on.manager), nullptr);
    EXPECT_TRUE(Find(on.manager)->label().empty());  // before the first window ends
}

TEST(FrameRateCounter, LabelTable) {
    struct Case { double dt; int frames; const char* label; };
    const Case cases[] = {
        {0.5 / 60, 61, "<color=green>120.00</color> FPS\n8.33 <color=#8080ff>MS</color>"},
        {0.125, 5, "<color=red>8.00</color> FPS\n125.00 <color=#8080ff>MS</color>"},
        {0.05, 11, "<color=yellow>20.00</color> FPS\n50.00 <color=#8080ff>MS</color>"},
    };
    // Each frame count covers half a second and one frame more: 60 + 1 at 120 FPS, 4 + 1 at 8 and
    // 10 + 1 at 20. Milliseconds are 1000 divided by the rate, so 8 FPS reads 125.00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Boot boot(c.dt, true);
        boot.player.Step(c.frames);
        EXPECT_EQ(Find(boot.manager)->label(), c.label);
    }
}

TEST(FrameRateCounter, ScaleAndDrawnLabel) {
    struct Case { int w, h; float scale; };
    // Each expected scale is the smaller of w / 1920 and h / 1080. For 2400 by 1080 that is
    // min(1.25, 1) = 1, and for 1080 by 1920 it is min(0.5625, 1.78).
    const Case cases[] = {{1280, 720, 2.0f / 3.0f}, {2400, 1080, 1.0f}, {1080, 1920, 1080.0f / 1920.0f}, {1920, 1080, 1.0f}};
    for (const auto& c : cases) {
        engine::Screen::SetNativeSize(c.w, c.h);
        Boot boot(0.1, true);
        boot.player.Step(7);
        auto* fps = Find(boot.manager);
        EXPECT_FLOAT_EQ(fps->Scale(), c.scale) << c.w << "x" << c.h;
        const auto& draws = engine::gui::GUI::drawList();
        ASSERT_EQ(draws.size(), 1u);
        // The font size stays at 30 on each screen; scaling shows up in the drawn rectangle
        // instead.
        EXPECT_EQ(draws[0].fontSize, 30);
        EXPECT_FLOAT_EQ(draws[0].screenRect().width(), fps->position().width() * c.scale);
    }
    // The size is set through a static call and not by the boot, so the test does not leave its
    // last case, 1920 by 1080, to later tests.
    engine::Screen::SetNativeSize(1080, 1920);
}

TEST(FrameRateCounter, AnchorsPlaceTheLabel) {
    engine::Screen::SetNativeSize(1000, 500);
    Boot boot(0.1, true);
    auto* fps = Find(boot.manager);
    fps->m_AnchorPosition = FrameRateCounterAnchorPosition::BottomRight;
    boot.player.Step(7);
    const auto& p = fps->position();
    // The right and bottom edges must meet the raw screen size of 1000 by 500.
    EXPECT_FLOAT_EQ(p.x() + p.width(), 1000);
    EXPECT_FLOAT_EQ(p.y() + p.height(), 500);
    engine::Screen::SetNativeSize(1080, 1920);
}

// Passes itself as the template argument, so its instance is kept apart from that of other
// singleton types.
struct Solo : Common::MonoSingleton<Solo> {};

TEST(MonoSingleton, SecondInstanceIsRefusedAndFirstStays) {
    TestPlayer player;
    auto* first = engine::GameObject::Create("a")->AddComponent<Solo>();
    auto* secondGo = engine::GameObject::Create("b");
    secondGo->AddComponent<Solo>();
    EXPECT_TRUE(player.log().Contains("Trying to instantiate a second instance of singleton class"));
    EXPECT_EQ(Solo::instance(), first);
    // Destroying the refused copy must not clear the instance; destroying the first one does.
    engine::Object::DestroyImmediate(secondGo);
    EXPECT_EQ(Solo::instance(), first);
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(Solo::initialized());
}

}  // namespace
}  // namespace CV::FrameRateCounter
