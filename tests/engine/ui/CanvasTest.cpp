/*
 * Covers the canvas from its rect and scale to the update cycle that rebuilds its elements. A root
 * canvas takes its size from the screen divided by the scale factor, which a scaler may compute,
 * while canvas groups combine along the parents of an object. Setters on the canvas act at once,
 * whereas a new screen size or a scaler's settings are checked after a Step. Screen values and the
 * render event are static and shared between tests, so hooks and the dpi are put back by the tests
 * that change them.
 */
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

namespace ui_test {
namespace {

using CanvasTest = UIFixture;

// The canvas stands at the screen's centre in pixels, while its rect is in scaled units: at a
// factor of 2, 800 by 600 becomes 400 by 300 with a local scale of 2.
TEST_F(CanvasTest, RootRectFollowsTheScreenAndTheScaleFactor) {
    GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<Canvas>();
    RectTransform* rt = Rect(go);
    EXPECT_EQ(rt->rect().size(), Vector2(800, 600));
    EXPECT_EQ(rt->position(), Vector3(400, 300, 0));

    canvas->set_scaleFactor(2);
    EXPECT_EQ(rt->rect().size(), Vector2(400, 300));
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));

    Screen::SetResolution(1000, 500);
    Step();
    EXPECT_EQ(rt->rect().size(), Vector2(500, 250));
    EXPECT_EQ(rt->position(), Vector3(500, 250, 0));
}

// A factor of zero, below zero or infinity would give a useless rect size, so the setter keeps the
// earlier value, here 1.
TEST_F(CanvasTest, InvalidScaleFactorIsRefused) {
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    canvas->set_scaleFactor(0);
    canvas->set_scaleFactor(-1);
    canvas->set_scaleFactor(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(800, 600));
}

// The nested canvas remembers its own order of 40 but reports the root's 5 until it overrides
// sorting.
TEST_F(CanvasTest, NestedCanvasInheritsSortingUnlessItOverrides) {
    GameObject* root = MakeCanvas("Root", 5);
    GameObject* nestedGo = MakeRect("Nested", root);
    auto* nested = nestedGo->AddComponent<Canvas>();
    nested->set_sortingOrder(40);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root->GetComponent<Canvas>());
    EXPECT_EQ(nested->sortingOrder(), 5);
    nested->set_overrideSorting(true);
    EXPECT_EQ(nested->sortingOrder(), 40);
    EXPECT_EQ(Rect(nestedGo)->rect().size(), Vector2(100, 100)) << "a nested canvas does not drive its rect";
}

// A scaler setup and a screen size, with the scale factor they must give for a reference
// resolution of 750 by 1334.
struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchValue;
    int width, height;
    float expected;
};

// Matching the width gives 1080 / 750 = 1.44. Halfway, the two ratios are averaged as logarithms,
// which is the root of their product. On 2048 by 1536 the ratios are about 2.73 and 1.15; Expand
// takes the smaller and Shrink the larger.
TEST_F(CanvasTest, ScalerOutputsForScreenSizes) {
    const ScalerCase cases[] = {
        {"match width", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0,
         1080, 1920, 1.44f},
        {"match height", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1,
         1080, 2400, 2400.0f / 1334.0f},
        {"halfway (geometric mean)", CanvasScaler::ScaleMode::ScaleWithScreenSize,
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1080, 1920, std::sqrt(1.44f * 1920.0f / 1334.0f)},
        {"expand", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 2048, 1536,
         1536.0f / 1334.0f},
        {"shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 2048, 1536,
         2048.0f / 750.0f},
        {"constant pixel size", CanvasScaler::ScaleMode::ConstantPixelSize, CanvasScaler::ScreenMatchMode::Expand, 0, 640,
         480, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetResolution(c.width, c.height);
        GameObject* go = MakeCanvas();
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->set_uiScaleMode(c.mode);
        scaler->set_referenceResolution({750, 1334});
        scaler->set_screenMatchMode(c.match);
        scaler->set_matchWidthOrHeight(c.matchValue);
        // Set in every case, yet it must count only for the constant pixel size; the others would
        // fail if it leaked in.
        scaler->set_scaleFactor(2);
        Step();
        auto* canvas = go->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4);
        // The rect's width is the screen's divided by the factor, so matching the width gives 1080
        // / 1.44 = 750, the reference width itself.
        EXPECT_NEAR(Rect(go)->rect().width(), static_cast<float>(c.width) / c.expected, 1e-2);
        Object::DestroyImmediate(go);
    }
}

// A point is 1/72 inch, so at 144 dpi it covers two pixels and the factor is 2. The reference
// pixels per unit become 100 × 72 / 96 = 75.
TEST_F(CanvasTest, ScalerConstantPhysicalSizeUsesTheScreenDpi) {
    const float dpi = Screen::dpi();
    Screen::set_dpi(144);
    GameObject* go = MakeCanvas();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    scaler->set_physicalUnit(CanvasScaler::Unit::Points);
    Step();
    EXPECT_FLOAT_EQ(go->GetComponent<Canvas>()->scaleFactor(), 2);
    EXPECT_FLOAT_EQ(go->GetComponent<Canvas>()->referencePixelsPerUnit(), 100 * 72 / 96.0f);
    Screen::set_dpi(dpi);
}

TEST_F(CanvasTest, ScalerGivesBackTheDefaultWhenDisabled) {
    GameObject* go = MakeCanvas();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->set_scaleFactor(3);
    Step();
    EXPECT_FLOAT_EQ(go->GetComponent<Canvas>()->scaleFactor(), 3);
    // Disabling puts the canvas back to 1 at once, without a frame, so a removed scaler leaves no
    // scale behind.
    scaler->set_enabled(false);
    EXPECT_FLOAT_EQ(go->GetComponent<Canvas>()->scaleFactor(), 1);
}

TEST_F(CanvasTest, CanvasGroupEffectiveValuesCombineUpToIgnoreParentGroups) {
    GameObject* top = MakeCanvas();
    GameObject* middle = MakeRect("Middle", top);
    GameObject* leaf = MakeRect("Leaf", middle);
    auto* g1 = top->AddComponent<CanvasGroup>();
    auto* g2 = middle->AddComponent<CanvasGroup>();
    g1->set_alpha(0.5f);
    g2->set_alpha(0.4f);
    g1->set_interactable(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 0.2f);
    EXPECT_FALSE(CanvasGroup::GetEffectiveInteractable(leaf));
    EXPECT_TRUE(CanvasGroup::GetEffectiveBlocksRaycasts(leaf));

    // The walk upwards ends at this group, so the top one's alpha and interactable flag no longer
    // count.
    g2->set_ignoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 0.4f);
    EXPECT_TRUE(CanvasGroup::GetEffectiveInteractable(leaf));

    g2->set_blocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::GetEffectiveBlocksRaycasts(leaf));
    // Once disabled, its ignore flag is void too: the walk reaches the top group again and finds
    // 0.5.
    g2->set_enabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 0.5f) << "a disabled group counts for nothing";
    EXPECT_TRUE(CanvasGroup::GetEffectiveBlocksRaycasts(leaf));
}

TEST_F(CanvasTest, UpdateCycleRunsOncePerFrameAndMayBeForcedFromInside) {
    MakeCanvas();
    int calls = 0;
    bool forced = false;
    Canvas::willRenderCanvases.Add([&] {
        ++calls;
        if (!forced) {
            // Set before the forced update, which calls this handler again from inside; set
            // afterwards, it would keep forcing.
            forced = true;
            Canvas::ForceUpdateCanvases();
        }
    });
    Step();
    EXPECT_EQ(calls, 2) << "the frame's cycle and the forced one inside it";
    Step();
    EXPECT_EQ(calls, 3);
    // The handler refers to locals of this test, so it must not stay in the static event.
    Canvas::willRenderCanvases.Clear();
}

// The handler forces an update on each call without a stop of its own. The cycle ends it after
// eight calls and logs a message.
TEST_F(CanvasTest, EndlessForcedUpdatesAreCutOff) {
    MakeCanvas();
    int calls = 0;
    Canvas::willRenderCanvases.Add([&] {
        ++calls;
        Canvas::ForceUpdateCanvases();
    });
    Step();
    EXPECT_EQ(calls, 8);
    EXPECT_TRUE(m_Player.log().Contains("nested too deeply"));
    Canvas::willRenderCanvases.Clear();
}

// Writes the name and phase number of each call to a shared log, so the order across elements can
// be compared. The log pointer starts null and must be set before the first rebuild.
class PhaseRecorder : public UIBehaviour, public ICanvasElement {
public:
    std::vector<std::string>* log = nullptr;
    void Rebuild(CanvasUpdate phase) override {
        log->push_back(gameObject()->name() + ":" + std::to_string(static_cast<int>(phase)));
    }
    Transform* canvasElementTransform() const override { return transform(); }
    Object* canvasElementOwner() const override { return const_cast<PhaseRecorder*>(this); }
    void LayoutComplete() override { log->push_back(gameObject()->name() + ":layout done"); }
    void GraphicUpdateComplete() override { log->push_back(gameObject()->name() + ":graphic done"); }
};

// The child is registered first and the parent twice, yet the parent runs first and once in each
// phase. Phases 0 to 2 are layout, and each is finished for all elements before the next begins; 3
// and 4 are graphics and reach only the child, the one element queued for them.
TEST_F(CanvasTest, RebuildPhasesRunLayoutThenGraphicsParentsFirst) {
    std::vector<std::string> log;
    GameObject* canvas = MakeCanvas();
    GameObject* parent = MakeRect("P", canvas);
    GameObject* child = MakeRect("C", parent);
    auto* c = child->AddComponent<PhaseRecorder>();
    auto* p = parent->AddComponent<PhaseRecorder>();
    c->log = p->log = &log;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(c);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(p);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(p);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(c);
    Step();
    const std::vector<std::string> expected = {"P:0", "C:0", "P:1", "C:1", "P:2", "C:2", "P:layout done", "C:layout done",
                                               "C:3", "C:4", "C:graphic done"};
    EXPECT_EQ(log, expected);

    log.clear();
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(c);
    // The element dies while still queued, and the pass must skip it without calling into it.
    Object::DestroyImmediate(child);
    Step();
    EXPECT_TRUE(log.empty()) << "a destroyed element is dropped from the queue";
    Step();
    EXPECT_TRUE(log.empty()) << "each queue empties after its pass";
}

}  // namespace
}  // namespace ui_test
