// Sorting orders given by the layers' panel passes before the canvases render.
#include "UiTestSupport.h"

#include <limits>

namespace ui_testing {
namespace {

// The expected orders follow one rule: a layer's base plus two for each step. The step of two
// leaves an odd number free below each panel, where a mask can be placed.
class SortingTest : public UiFixture {};

// From the Auto layer's base of 100 the two panels get 102 and 104. The plain view opened between
// them goes to the Follow layer, takes no number there and leaves no gap in the Auto layer.
TEST_F(SortingTest, AutoPanelsTakeEvenOffsetsInOpeningOrderAndPlainViewsTakeNone) {
    MakeRoot();
    UIPanel* first = MakePanel("First");
    UIView* plain = MakeView("Plain");
    UIPanel* second = MakePanel("Second");
    Open(first, plain, second);
    Step();
    EXPECT_EQ(first->SortingOrder(), 102);
    EXPECT_EQ(second->SortingOrder(), 104);
    EXPECT_TRUE(first->canvas()->overrideSorting());
    EXPECT_EQ(Layer(UICanvasType::Auto)->CurrentOrder(), 104);
    EXPECT_EQ(plain->transform()->parent(), Layer(UICanvasType::Follow)->transform());
    EXPECT_EQ(Layer(UICanvasType::Follow)->CurrentOrder(), 0);
}

// The order is the base of 200 plus 2 * (rank + 1): rank 3 gives 208 and rank 0 gives 202. A
// negative rank counts as 0, and panels of equal rank share one order.
TEST_F(SortingTest, FixedPanelsFollowTheirRank) {
    MakeRoot();
    struct Case {
        const char* name;
        int order;
        int expected;
    };
    const Case cases[] = {{"RankThreeA", 3, 208}, {"RankThreeB", 3, 208}, {"Negative", -5, 202}, {"Zero", 0, 202}};
    std::vector<UIPanel*> panels;
    for (const Case& c : cases) {
        panels.push_back(MakePanel(c.name, {.type = UICanvasType::Fixed, .order = c.order}));
        Open(panels.back());
    }
    Step();
    for (std::size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i]->SortingOrder(), cases[i].expected) << cases[i].name;
    // The layer's top is the highest order given, not that of the panel opened last, which is 202.
    EXPECT_EQ(Layer(UICanvasType::Fixed)->CurrentOrder(), 208);
}

// Five panels lift the Auto layer to 110 + 5 * 2 = 120, above the Fixed base of 100, which is then
// doubled to 200.
TEST_F(SortingTest, AnUpperBaseBelowTheLowerTopIsRaisedAndStaysRaised) {
    MakeRoot({{UICanvasType::Follow, 0}, {UICanvasType::Auto, 110}, {UICanvasType::Fixed, 100}, {UICanvasType::GM, 1000}});
    std::vector<UIPanel*> panels;
    for (int i = 0; i < 5; ++i) {
        panels.push_back(MakePanel("Auto" + std::to_string(i)));
        Open(panels.back());
    }
    UIPanel* fixed = MakePanel("Fixed", {.type = UICanvasType::Fixed});
    Open(fixed);
    Step();
    EXPECT_EQ(Layer(UICanvasType::Auto)->CurrentOrder(), 120);
    EXPECT_EQ(Layer(UICanvasType::Fixed)->BaseOrder(), 200);
    EXPECT_EQ(fixed->SortingOrder(), 202);
    for (UIPanel* p : panels) UIManager::CloseView(p);
    Step(2);
    // The Auto panels are gone, yet the base is not lowered again, so the panel that is still open
    // keeps its order.
    EXPECT_EQ(Layer(UICanvasType::Fixed)->BaseOrder(), 200);
    EXPECT_EQ(fixed->SortingOrder(), 202);
}

// Doubling zero would never get anywhere, so the base starts from 2 and goes 2, 4, 8, the first
// value above the 5 of the layer below. Neither of these two layers holds a panel.
TEST_F(SortingTest, AZeroBaseDoublesFromTwoWithinOnePass) {
    MakeRoot({{UICanvasType::Follow, 0}, {UICanvasType::Auto, 5}, {UICanvasType::Fixed, 0}, {UICanvasType::GM, 1000}});
    Open(MakePanel("Any", {.type = UICanvasType::GM}));
    Step();
    EXPECT_EQ(Layer(UICanvasType::Fixed)->BaseOrder(), 8);
}

// A base raised to the top of the int range stays there; the panels above it and the layer's
// top order stop at the range's end instead of wrapping.
TEST_F(SortingTest, PanelOrdersOverARaisedBaseAtTheTopOfTheRangeSaturate) {
    // The Auto panel would need kMax - 1 + 2, which overflows a signed int, so it stops at kMax.
    // The bases of 5 and 7 are raised to the same end, and adding the panels' own steps on top
    // must not wrap to a negative order.
    constexpr int kMax = std::numeric_limits<int>::max();
    MakeRoot({{UICanvasType::Follow, 0}, {UICanvasType::Auto, kMax - 1}, {UICanvasType::Fixed, 5}, {UICanvasType::GM, 7}});
    UIPanel* autoPanel = MakePanel("Auto");
    UIPanel* fixed = MakePanel("Fixed", {.type = UICanvasType::Fixed, .order = 3});
    UIPanel* gm = MakePanel("GM", {.type = UICanvasType::GM});
    Open(autoPanel, fixed, gm);
    Step();
    EXPECT_EQ(autoPanel->SortingOrder(), kMax);
    EXPECT_EQ(Layer(UICanvasType::Fixed)->BaseOrder(), kMax);
    EXPECT_EQ(fixed->SortingOrder(), kMax);
    EXPECT_EQ(Layer(UICanvasType::GM)->CurrentOrder(), kMax);
    EXPECT_EQ(gm->SortingOrder(), kMax);
}

TEST_F(SortingTest, TheDimMaskSitsOneBelowTheTopmostTransparentPanel) {
    MakeRoot();
    UIPanel* lower = MakePanel("Lower");
    UIPanel* upper = MakePanel("Upper");
    UIPanel* opaque = MakePanel("Opaque", {.transparent = false});
    Open(lower, upper, opaque);
    Step();
    EXPECT_EQ(upper->SortingOrder(), 104);
    EXPECT_EQ(opaque->SortingOrder(), 106);
    EXPECT_EQ(m_Root->m_Mask->Panel(), upper);  // the opaque panel gets no mask
    EXPECT_EQ(m_Root->m_Mask->SortingOrder(), 103);
    EXPECT_TRUE(UIManager::IsMaskOpened());

    // This mask type is served by a second mask object, which sits one below its own panel at 202
    // - 1 = 201 while the dim mask stays with the Auto panels.
    UIPanel* see = MakePanel("SeeThrough", {.type = UICanvasType::Fixed, .mask = UIMaskType::Transparency});
    Open(see);
    Step();
    EXPECT_EQ(see->SortingOrder(), 202);
    EXPECT_EQ(m_Root->m_TransparentMask->SortingOrder(), 201);
    EXPECT_EQ(m_Root->m_Mask->SortingOrder(), 103);

    UIManager::CloseView(upper);
    Step();
    // The dim mask moves down to the next transparent panel, at 102 - 1 = 101.
    EXPECT_EQ(m_Root->m_Mask->Panel(), lower);
    EXPECT_EQ(m_Root->m_Mask->SortingOrder(), 101);
    UIManager::CloseView(lower);
    UIManager::CloseView(see);
    Step();
    // The opaque panel is still open, but it has no claim on a mask, so the dim mask is let go.
    EXPECT_EQ(m_Root->m_Mask->Panel(), nullptr);
    EXPECT_FALSE(UIManager::IsMaskOpened());
}

TEST_F(SortingTest, HideMaskHidesTheDimMaskWhicheverPanelItServes) {
    MakeRoot();
    UIPanel* served = MakePanel("Served");
    // Made but not opened, so the dim mask is serving the other panel when this one is passed to
    // HideMask.
    UIPanel* other = MakePanel("Other", {.type = UICanvasType::Fixed, .mask = UIMaskType::Blur});
    Open(served);
    Step();
    ASSERT_EQ(m_Root->m_Mask->Panel(), served);
    UIManager::HideMask(other);
    EXPECT_FALSE(UIManager::IsMaskOpened());
    UIManager::HideMask(MakePanel("None", {.mask = UIMaskType::None}));  // asks for no dim mask: nothing
}

TEST_F(SortingTest, BlurredPanelOverBlurredPanelReusesTheCapture) {
    MakeRoot();
    UIMask* mask = m_Root->m_Mask.Get();
    mask->m_BlitMaterial = engine::Object::Create<engine::ui::Material>("UI/Blur");
    mask->m_BlurIterations = 3;
    // The counter is static and keeps running across tests, so the test compares against its
    // starting value.
    int before = RenderCommands::captureCount();
    Open(MakePanel("BlurA", {.mask = UIMaskType::Blur}));
    Step(2);
    EXPECT_EQ(RenderCommands::captureCount(), before + 1);
    auto* texture = dynamic_cast<RenderTexture*>(mask->rawImage()->texture());
    ASSERT_NE(texture, nullptr);
    // Three iterations give three passes over the captured picture: pass 0 once, then pass 1 for
    // the remaining two.
    EXPECT_EQ(texture->passes(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(texture->width(), engine::Screen::width());
    Open(MakePanel("BlurB", {.mask = UIMaskType::Blur}));
    Step(2);
    EXPECT_EQ(RenderCommands::captureCount(), before + 1);
    // The same texture object is still shown, so the second panel neither captures the screen
    // again nor replaces the picture.
    EXPECT_EQ(mask->rawImage()->texture(), texture);
    engine::Object::DestroyImmediate(mask->m_BlitMaterial.Get());
}

TEST_F(SortingTest, ADestroyedViewIsDroppedFromItsLayer) {
    MakeRoot();
    UIPanel* gone = MakePanel("Gone");
    UIPanel* kept = MakePanel("Kept");
    Open(gone, kept);
    Step();
    EXPECT_EQ(kept->SortingOrder(), 104);
    engine::Object::Destroy(gone->gameObject());
    Step(2);
    EXPECT_EQ(Layer(UICanvasType::Auto)->GetAllViews().size(), 1u);
    // With the destroyed panel out of the list, the remaining one moves up to the first place, 100
    // + 2.
    EXPECT_EQ(kept->SortingOrder(), 102);
    EXPECT_EQ(UIManager::FindView("Gone"), nullptr);
    // Follow is passed, yet the Auto layer is the one found empty afterwards, so the argument does
    // not confine the call to that layer.
    UIManager::DestroyAllViews(UICanvasType::Follow);
    Step();
    EXPECT_TRUE(Layer(UICanvasType::Auto)->GetAllViews().empty());
}

TEST_F(SortingTest, ASecondLayerOfATypeIsDestroyedAndViewsGoToTheFirst) {
    MakeRoot({{UICanvasType::Follow, 0}, {UICanvasType::Auto, 100}, {UICanvasType::Auto, 500}, {UICanvasType::GM, 900}});
    Step();
    // Four layers are asked for and three remain. The panel's 102 comes from the Auto layer with
    // base 100; the second one would have given 502.
    ASSERT_EQ(m_Root->layers().size(), 3u);
    UIPanel* panel = MakePanel("P");
    Open(panel);
    Step();
    EXPECT_EQ(panel->SortingOrder(), 102);
}

}  // namespace
}  // namespace ui_testing
