// Screen adaptation: the ratio broadcast, the full-screen switch and its threshold, the
// background and safe-area fitters, and the canvas match scaler on low-tier devices.
#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/adapt/AspectFullFitterSettings.h"
#include "ui/adapt/AspectRatioFitter.h"
#include "ui/adapt/AspectScaleFitter.h"
#include "ui/adapt/SafeLayout.h"
#include "ui/adapt/UICanvasMatchScaler.h"

namespace ui_testing {
namespace {

using CV::Performance::PerformanceSuggestion;
using engine::Screen;
using engine::ui::RectTransform;

class ScreenAdaptationTest : public UiFixture {
protected:
    // A screen-space canvas of reference width 750 with one fitted rectangle below it.
    AspectFullFitter* MakeFitter() {
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>()->set_referenceResolution({750, 1334});
        GameObject* go = GameObject::Create<RectTransform>("Fitted");
        go->transform()->SetParent(canvas->transform(), false);
        return go->AddComponent<AspectFullFitter>();
    }
    // std::to_string writes six decimals, so a threshold that differs from another by less than
    // that has to be set on the settings object instead. The tests write the file before they call
    // AspectFullFitter::Init.
    void WriteThreshold(float ratio) {
        m_Player.WriteBuiltin("AspectFullFitterSettings.json",
                              R"({"$type": "CV.UISystem.AspectFullFitterSettings", "m_AspectRatio": )" + std::to_string(ratio) + "}");
    }
};

TEST_F(ScreenAdaptationTest, ANewListenerHearsTheRatioAtOnceAndAgainAfterARotation) {
    Screen::SetResolution(1000, 2000);
    std::vector<float> heard;
    ScreenAdapter::AddOnScreenChanged(ScreenAdapter::Listener([&](float r) { heard.push_back(r); }));
    ASSERT_EQ(heard, (std::vector<float>{0.5f}));
    Step(2);
    EXPECT_EQ(heard.size(), 1u);  // no change, no broadcast
    Screen::SetResolution(2000, 1000);
    Step();
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 2.0f}));
    // A division by zero height would broadcast infinity, so the listener must hear nothing and
    // the count stays at two.
    Screen::SetResolution(2000, 0);  // no height: no ratio to tell
    Step();
    EXPECT_EQ(heard.size(), 2u);
}

// With the threshold at 0.5, 1000 / 2000 is exactly equal and not full, 999 / 2000 = 0.4995 is
// full, and 1080 / 1920 = 0.5625 is not.
TEST_F(ScreenAdaptationTest, FullBelowTheThresholdOnlyStrictly) {
    WriteThreshold(0.5f);
    AspectFullFitter::Init();
    struct Case {
        int width, height;
        bool full;
    };
    for (Case c : {Case{1000, 2000, false}, Case{999, 2000, true}, Case{1080, 1920, false}}) {
        Screen::SetResolution(c.width, c.height);
        // Brings the adapter up to date with the new size at once, without stepping a frame.
        ScreenAdapter::ForceUpdate();
        EXPECT_EQ(AspectFullFitter::IsFull(), c.full) << c.width << "x" << c.height;
    }
}

// No settings file is written, so the threshold is 1: 1080 / 1920 = 0.5625 lies below it, and 1920
// / 1080, about 1.78, does not.
TEST_F(ScreenAdaptationTest, WithoutSettingsEveryPortraitScreenIsFull) {
    Screen::SetResolution(1080, 1920);
    AspectFullFitter::Init();
    EXPECT_TRUE(AspectFullFitter::IsFull());
    Screen::SetResolution(1920, 1080);
    ScreenAdapter::ForceUpdate();
    EXPECT_FALSE(AspectFullFitter::IsFull());
    EXPECT_FLOAT_EQ(AspectFullFitterSettings::Instance()->AspectRatio(), 1.0f);
}

TEST_F(ScreenAdaptationTest, AnApproximatelyEqualThresholdIsIgnored) {
    Screen::SetResolution(1100, 2000);  // 0.55
    WriteThreshold(0.5f);
    AspectFullFitter::Init();
    AspectFullFitter* fitter = MakeFitter();
    std::vector<bool> states;
    // The listener is added after the fitter has been set up, so the list holds later changes and
    // not the initial state.
    fitter->m_StateChangeEvent.Add([&](bool full) { states.push_back(full); });
    AspectFullFitterSettings::Instance()->set_AspectRatio(0.5000001f);
    EXPECT_TRUE(states.empty());
    // The screen's 0.55 is now below the threshold, so the fitter turns full and its anchors
    // stretch over the whole parent.
    AspectFullFitterSettings::Instance()->set_AspectRatio(0.6f);
    EXPECT_EQ(states, (std::vector<bool>{true}));
    auto* rect = fitter->rectTransform();
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    // 0.55 is no longer below 0.5. The rectangle goes back to the horizontal centre with the
    // canvas's reference width of 750.
    AspectFullFitterSettings::Instance()->set_AspectRatio(0.5f);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0));
    EXPECT_FLOAT_EQ(rect->rect().width(), 750);
}

// While disabled the fitter reports nothing, although 0.55 has fallen below the new threshold of
// 0.6. Enabling it compares the state again and sends the missed change once.
TEST_F(ScreenAdaptationTest, ADisabledFitterCatchesUpWhenEnabled) {
    Screen::SetResolution(1100, 2000);
    WriteThreshold(0.5f);
    AspectFullFitter::Init();
    AspectFullFitter* fitter = MakeFitter();
    std::vector<bool> states;
    fitter->m_StateChangeEvent.Add([&](bool full) { states.push_back(full); });
    fitter->set_enabled(false);
    AspectFullFitterSettings::Instance()->set_AspectRatio(0.6f);
    EXPECT_TRUE(states.empty());
    fitter->set_enabled(true);
    EXPECT_EQ(states, (std::vector<bool>{true}));
}

TEST_F(ScreenAdaptationTest, TheBackgroundScaleCoversTheScreen) {
    Screen::SetResolution(450, 1000);  // 0.45
    auto* fitter = GameObject::Create("Background")->AddComponent<AspectScaleFitter>();
    engine::Vector3 scale = fitter->transform()->localScale();
    // 750 / 1334 is about 0.5622, and divided by the screen's 0.45 it gives 1.2494. Both axes take
    // the same factor, so the picture is not distorted, and depth stays at 1.
    EXPECT_NEAR(scale.x, 1.2494f, 1e-4f);
    EXPECT_NEAR(scale.y, 1.2494f, 1e-4f);
    EXPECT_FLOAT_EQ(scale.z, 1);
}

// Padding is added to the insets of the safe area, and the sum is turned into anchors as a share
// of the screen, held between 0 and 1.
TEST_F(ScreenAdaptationTest, TheSafeAreaStaysOnTheScreenWhateverThePadding) {
    Screen::SetResolution(1000, 2000);
    Screen::set_safeArea(engine::Rect(0, 100, 1000, 1800));
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* go = GameObject::Create<RectTransform>("Safe");
    go->transform()->SetParent(canvas->transform(), false);
    auto* layout = go->AddComponent<SafeLayout>();
    layout->set_Padding(engine::ui::RectOffset(20, 20, 300, 300));
    Step();
    auto* rect = layout->rectTransform();
    // Left is 20 / 1000 = 0.02. The safe area spans 100 to 1900 in height, so the bottom is (100 +
    // 300) / 2000 = 0.2 and the top (1900 - 300) / 2000 = 0.8.
    EXPECT_NEAR(rect->anchorMin().x, 0.02f, 1e-6f);
    EXPECT_NEAR(rect->anchorMin().y, 0.2f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().y, 0.8f, 1e-6f);
    layout->set_Padding(engine::ui::RectOffset(-50, -50, -500, -500));
    Step();
    // Unclamped, the bottom would be (100 - 500) / 2000 = -0.2 and the top (1900 + 500) / 2000 =
    // 1.2, both off the screen.
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    // The safe area belongs to the static Screen and would otherwise reach the next test.
    Screen::ClearSafeArea();
}

TEST_F(ScreenAdaptationTest, TheRatioFitterEnvelopesItsParent) {
    GameObject* parent = GameObject::Create<RectTransform>("Parent");
    dynamic_cast<RectTransform*>(parent->transform())->set_sizeDelta({400, 200});
    GameObject* go = GameObject::Create<RectTransform>("Child");
    go->transform()->SetParent(parent->transform(), false);
    auto* fitter = go->AddComponent<AspectRatioFitter>();
    fitter->set_aspectRatio(1);
    fitter->set_aspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    // At ratio 1 a height of 200 would give a width of 200 and leave part of the 400 wide parent
    // uncovered, so the width decides and the height overflows to 400.
    EXPECT_FLOAT_EQ(fitter->rectTransform()->rect().width(), 400);
    EXPECT_FLOAT_EQ(fitter->rectTransform()->rect().height(), 400);
    fitter->set_referenceSolution({100, 100});
    fitter->set_aspectMode(AspectRatioFitter::AspectMode::FitInParentByScale);
    // The rectangle is scaled rather than resized: 400 / 100 = 4 and 200 / 100 = 2, and the
    // smaller factor is the one that still fits inside.
    EXPECT_FLOAT_EQ(fitter->transform()->localScale().x, 2);
}

// A native screen size, the scaler's expected match value (0 for width, 1 for height) and the
// resolution expected after the frame.
struct MatchCase {
    int width, height;
    float match;
    int targetWidth, targetHeight;
};

// Joins the shared fixture with the parameter interface, so each case runs with its own set-up and
// tear-down.
class MatchScalerTest : public ScreenAdaptationTest, public ::testing::WithParamInterface<MatchCase> {};

// The side that matches the reference takes its length from 750 x 1334, and the other follows the
// native ratio. The scaler's match value is set as soon as the component is added, while the
// resolution changes only when the frame ends.
TEST_P(MatchScalerTest, LowTierDevicesRunAtTheStretchedReference) {
    const MatchCase c = GetParam();
    Screen::SetNativeSize(c.width, c.height);
    PerformanceSuggestion::OverridePerformanceLevel(1);
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<engine::ui::Canvas>();
    auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
    scaler->set_referenceResolution({750, 1334});
    go->AddComponent<UICanvasMatchScaler>();
    EXPECT_EQ(scaler->matchWidthOrHeight(), c.match);
    EXPECT_EQ(Screen::width(), c.width);  // changed at the end of the frame
    Step();
    EXPECT_EQ(Screen::width(), c.targetWidth);
    EXPECT_EQ(Screen::height(), c.targetHeight);
    EXPECT_TRUE(m_Player.log().Contains(engine::Format("Set {0}x{1}, Current: ", c.targetWidth, c.targetHeight)));
    Step(5);  // the resized canvas asks again: the same size, no drift
    EXPECT_EQ(Screen::width(), c.targetWidth);
    EXPECT_EQ(Screen::height(), c.targetHeight);
}

// 1080 x 2400 is narrower than the reference, so width matches: 750 * 2400 / 1080 = 1666.7, cut to
// 1666. 2048 x 1536 is wider, so height matches: 1334 * 2048 / 1536 = 1778.7, cut to 1778.
INSTANTIATE_TEST_SUITE_P(Screens, MatchScalerTest,
                         ::testing::Values(MatchCase{1080, 2400, 0, 750, 1666}, MatchCase{2048, 1536, 1, 1778, 1334}));

TEST_F(ScreenAdaptationTest, MidTierAndZeroHeightNeverChangeTheResolution) {
    Screen::SetNativeSize(1080, 2400);
    PerformanceSuggestion::OverridePerformanceLevel(2);
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<engine::ui::Canvas>();
    go->AddComponent<engine::ui::CanvasScaler>()->set_referenceResolution({750, 1334});
    auto* matcher = go->AddComponent<UICanvasMatchScaler>();
    Step(2);
    EXPECT_EQ(Screen::width(), 1080);
    // The tier is now low, so the zero height alone has to keep the resolution from changing.
    PerformanceSuggestion::OverridePerformanceLevel(1);
    Screen::SetNativeSize(1080, 0);
    matcher->UpdateScalerMatch();
    Step();
    EXPECT_EQ(Screen::height(), 0);
    EXPECT_EQ(Screen::width(), 1080);
}

}  // namespace
}  // namespace ui_testing
