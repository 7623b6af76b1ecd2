/*
 * Checks that a renderer's sorting order is a base value plus the component's own addition, and
 * that a group hands one base to its members. It also covers the sprite shadow controller and
 * access from Lua. Tests set values on the components and read them from the renderer without a
 * frame step, so a value has to arrive in the setter itself or on activation.
 */
#include "WorldRenderSupport.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "render/RendererOrder.h"
#include "render/WorldRenderTypes.h"

namespace world_render_test {
namespace {

class RendererOrderTest : public WorldFixture {
protected:
    // A child with a sprite renderer and an order, under parent.
    CV::RendererOrder* Child(GameObject* parent, const std::string& name, int add) {
        GameObject* go = Track(GameObject::Create(name));
        go->transform()->SetParent(parent->transform());
        // The sprite renderer comes first, so the order component finds one on its object when it
        // is added.
        go->AddComponent<SpriteRenderer>();
        auto* o = go->AddComponent<CV::RendererOrder>();
        o->set_SortingAddOrder(add);
        return o;
    }
    GameObject* root = Track(GameObject::Create("Root"));
};

TEST_F(RendererOrderTest, OrderIsBasePlusAddition) {
    CV::RendererOrder* o = Child(root, "A", 3);
    o->set_SortingOrder(10);
    EXPECT_EQ(o->Renderer()->sortingOrder(), 13);
    o->set_SortingAddOrder(5);
    EXPECT_EQ(o->Renderer()->sortingOrder(), 15);
    // The same value again leaves the renderer alone.
    o->Renderer()->set_sortingOrder(99);
    o->set_SortingAddOrder(5);
    EXPECT_EQ(o->Renderer()->sortingOrder(), 99);
    // Stored while inactive, applied on activation.
    o->gameObject()->SetActive(false);
    o->set_SortingOrder(20);
    EXPECT_EQ(o->Renderer()->sortingOrder(), 99);
    o->gameObject()->SetActive(true);
    EXPECT_EQ(o->Renderer()->sortingOrder(), 25);
}

TEST_F(RendererOrderTest, GroupRestacksEveryCollectedMember) {
    std::vector<CV::RendererOrder*> children{Child(root, "A", 1), Child(root, "B", 2), Child(root, "C", 3)};
    children[2]->gameObject()->SetActive(false);
    // The group collects its members when it is added, inactive ones included, so the children
    // have to exist by then. Each member keeps its own addition: base 100 gives 101, 102 and 103.
    auto* group = root->AddComponent<CV::RendererOrderGroup>();
    EXPECT_EQ(group->members().size(), 3u);
    group->set_SortingOrder(100);
    EXPECT_EQ(children[0]->Renderer()->sortingOrder(), 101);
    EXPECT_EQ(children[1]->Renderer()->sortingOrder(), 102);
    // The inactive member takes the value and applies it when it is active again.
    EXPECT_EQ(children[2]->SortingOrder(), 100);
    children[2]->gameObject()->SetActive(true);
    EXPECT_EQ(children[2]->Renderer()->sortingOrder(), 103);

    // A member destroyed later is skipped.
    Object::DestroyImmediate(children[0]->gameObject());
    // Both setters go through the member list while it still covers a destroyed child. The
    // survivor ends at 7 + 2 = 9.
    group->set_SortingLayerID(0);
    group->set_SortingOrder(7);
    EXPECT_EQ(children[1]->Renderer()->sortingOrder(), 9);
}

TEST_F(RendererOrderTest, SpriteShadowsFollowTheControllerEnabledState) {
    GameObject* go = Track(GameObject::Create("Shadowed"));
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* c = go->AddComponent<CV::SpriteShadowController>();
    c->set_shadowCastingMode(ShadowCastingMode::TwoSided);
    c->set_receiveShadows(false);
    EXPECT_EQ(sprite->shadowCastingMode(), ShadowCastingMode::TwoSided);
    // Disabling turns the sprite's shadows off but keeps the controller's own settings. A value
    // set while disabled is stored and reaches the sprite on enabling.
    c->set_enabled(false);
    EXPECT_EQ(sprite->shadowCastingMode(), ShadowCastingMode::Off);
    EXPECT_FALSE(sprite->receiveShadows());
    c->set_receiveShadows(true);
    c->set_enabled(true);
    EXPECT_EQ(sprite->shadowCastingMode(), ShadowCastingMode::TwoSided);
    EXPECT_TRUE(sprite->receiveShadows());
}

TEST_F(RendererOrderTest, ScriptsDriveOrdersAndGroups) {
    CV::RendererOrder* a = Child(root, "A", 0);
    auto* group = root->AddComponent<CV::RendererOrderGroup>();
    // The types must be registered before ApplyAll puts the bindings into the environment, and the
    // script needs them when it runs.
    CV::RegisterWorldRenderLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    env.DoString(R"(
        function restack(o, g)
            o.SortingAddOrder = 4
            g.SortingOrder = 30
            return o.SortingOrder + o.SortingAddOrder + g.SortingLayerID
        end)",
                 "orders");
    // The extra parentheses stop the macro from splitting its arguments at the comma in the
    // template list. The script returns 30 + 4 + 0, where 30 reaches the member through the group
    // and 0 is the layer.
    EXPECT_EQ((env.GetFunction<int(CV::RendererOrder*, CV::RendererOrderGroup*)>("restack")(a, group)), 34);
    EXPECT_EQ(a->Renderer()->sortingOrder(), 34);
}

}  // namespace
}  // namespace world_render_test
