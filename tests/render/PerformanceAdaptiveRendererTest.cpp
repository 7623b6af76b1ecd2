// The adaptive renderers: the tier rule, first-frame evaluation, tier changes and what each
// subclass switches.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "render/WorldRenderSupport.h"
#include "render/performance/PerformanceAdaptiveRenderer.h"

namespace world_render_test {
namespace {

using namespace CV::Performance;
using Op = PerformanceAdaptiveRenderer::AdaptiveOperation;
using Level = PerformanceSuggestion::PerformanceLevel;

// The level is static state shared by every test in the process, so the fixture pins it to tier 2
// (Mid) before each body and drops it afterwards.
class AdaptiveTest : public WorldFixture {
protected:
    AdaptiveTest() { PerformanceSuggestion::OverridePerformanceLevel(2); }
    ~AdaptiveTest() override { PerformanceSuggestion::ResetCachedLevel(); }
};

// The device tier is the left operand and the component's level the right: Greater with level Low
// and tier Mid asks whether Mid > Low. Level Unknown gives false even for NotEqual, while an
// operation outside the enum gives true.
TEST_F(AdaptiveTest, TheRuleTable) {
    struct Case {
        Op op;
        Level level, tier;
        bool on;
    };
    const Case cases[] = {
        {Op::Greater, Level::Low, Level::Mid, true},   {Op::Less, Level::Low, Level::Mid, false},
        {Op::NotEqual, Level::Low, Level::Mid, true},  {Op::Equals, Level::Mid, Level::Mid, true},
        {Op::Equals, Level::Unknown, Level::Mid, false}, {Op::NotEqual, Level::Unknown, Level::Mid, false},
        {static_cast<Op>(7), Level::Low, Level::Mid, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PerformanceAdaptiveRenderer::Evaluate(c.op, c.level, c.tier), c.on) << static_cast<int>(c.op);
}

TEST_F(AdaptiveTest, EvaluatesInTheFirstFrameAndOnTierChanges) {
    GameObject* go = Track(GameObject::Create("Fx"));
    auto* particles = go->AddComponent<ParticleSystem>();
    auto* renderers = go->AddComponent<PerformanceAdaptiveGroupRenderer>();
    MeshRenderer* r = MakeRenderer<MeshRenderer>("Part");
    // The list is filled before the level is set, because setting the level evaluates at once and
    // switches the renderers listed at that moment.
    renderers->m_Renderers = {ObjRef<Renderer>(r)};
    renderers->set_operation(Op::Greater);
    renderers->set_renderingLevel(Level::Low);  // evaluates now: Mid > Low
    EXPECT_TRUE(r->enabled());
    EXPECT_TRUE(particles->isPlaying());
    // Clearing the recorded calls means that whatever is recorded next can come only from the
    // repeated setter.
    particles->ClearCalls();
    renderers->set_renderingLevel(Level::Low);
    EXPECT_TRUE(particles->calls().empty()) << "the same value does nothing";
    // Tier 1 turns the rule into Low > Low, which is false, so the renderer goes off and the
    // particles stop without a frame step.
    PerformanceSuggestion::OverridePerformanceLevel(1);
    EXPECT_FALSE(r->enabled());
    EXPECT_TRUE(particles->isStopped());
    renderers->set_enabled(false);
    // Tier 3 would satisfy Greater than Low, so a renderer that stays off shows the change did not
    // reach the disabled component.
    PerformanceSuggestion::OverridePerformanceLevel(3);
    EXPECT_FALSE(r->enabled()) << "a disabled component does not listen";
}

TEST_F(AdaptiveTest, GameObjectRendererSwitchesItselfOffAndStaysOff) {
    GameObject* go = Track(GameObject::Create("Costly"));
    auto* a = go->AddComponent<PerformanceAdaptiveGameObjectRenderer>();
    // No rendering level is set, so it stays Unknown and the rule fails in the first step. The
    // object then turns itself inactive, and a later tier change does not bring it back.
    a->set_operation(Op::Equals);
    Step();
    EXPECT_FALSE(go->activeSelf()) << "level Unknown is always off";
    PerformanceSuggestion::OverridePerformanceLevel(2);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(AdaptiveTest, CameraAndUiSwitches) {
    CameraData* data = camera->gameObject()->AddComponent<CameraData>();
    auto* cam = camera->gameObject()->AddComponent<PerformanceAdaptiveCameraRenderer>();
    GameObject* panel = Track(GameObject::Create<ui::RectTransform>("Panel"));
    auto* group = panel->AddComponent<ui::CanvasGroup>();
    auto* uiSwitch = panel->AddComponent<PerformanceAdaptiveUIRenderer>();
    // No operation is set here, and the results match Equals. At tier 2 the camera's Mid level
    // passes and the panel's High level fails; at tier 3 the two swap.
    cam->set_renderingLevel(Level::Mid);
    uiSwitch->set_renderingLevel(Level::High);
    EXPECT_TRUE(data->renderPostProcessing());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(group->blocksRaycasts());
    PerformanceSuggestion::OverridePerformanceLevel(3);
    EXPECT_FALSE(data->renderPostProcessing());
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->blocksRaycasts());
}

TEST_F(AdaptiveTest, ComponentRendererSwitchesBehaviours) {
    GameObject* go = Track(GameObject::Create("Holder"));
    auto* target = go->AddComponent<ParticleSystem>();
    auto* c = go->AddComponent<PerformanceAdaptiveComponentRenderer>();
    c->m_Components = {ObjRef<Behaviour>(target)};
    c->set_operation(Op::Less);
    // Less asks whether Mid < Low, which is false, so the listed behaviour is disabled.
    c->set_renderingLevel(Level::Low);
    EXPECT_FALSE(target->enabled());
    EXPECT_FALSE(target->isPlaying()) << "no particle handling of its own";
}

}  // namespace
}  // namespace world_render_test
