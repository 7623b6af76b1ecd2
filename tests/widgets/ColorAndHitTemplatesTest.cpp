// The template readers of the tint groups, the filters, the polygon sprite, the line-crossing
// helpers and the canvas particle graphic: fields and references come through by name.
#include "engine/ui/UIParticle.h"
#include "widgets/color/CanvasColorGroup.h"
#include "widgets/intersect/LineIntersect.h"
#include "widgets/raycast/PixelRaycastFilter.h"
#include "widgets/sprite/TPSpriteModify.h"
#include "widgets/WidgetTemplateFixture.h"

namespace widgets_test {
namespace {

using namespace ui_test;

// Adds nothing to the base fixture but gives these tests a suite name of their own.
class ColorAndHitTemplatesTest : public WidgetTemplateFixture {};

TEST_F(ColorAndHitTemplatesTest, ReadersFillTheFields) {
    // One template carries every component under test. References may point forward: the root
    // names ids 4, 5 and 9, which are declared only in its children. An id may sit on a component
    // or on a whole game object, as 9 does on Icon, and FixedRect points back to the root's own
    // transform.
    GameObject* root = Build(R"({"name": "Panel", "components": [{"$type": "engine.ui.RectTransform", "$id": 1},
        {"$type": "CanvasColorGroup", "m_IsGrey": true, "m_Color": {"r": 1, "g": 0.5, "b": 0.5, "a": 1},
         "m_TextGreyColor": {"r": 0.3, "g": 0.3, "b": 0.3, "a": 1}, "m_Texts": [{"$ref": 5}], "m_ExcludeRenderers": [{"$ref": 4}]},
        {"$type": "CV.LineIntersectWithFixedRect", "FixedRect": {"$ref": 1}},
        {"$type": "CV.LineAndRootChildrenIntersect", "uiRoot": {"$ref": 9}, "includeGameObjects": [{"$ref": 9}]}],
      "children": [
        {"name": "Icon", "$id": 9, "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.Image", "$id": 4},
          {"$type": "ImagePixelRaycastFilter", "m_Enabled": false}, {"$type": "ImageEmptyMesh"},
          {"$type": "CV.TPSpriteModify", "modify": true, "m_Size": 2}]},
        {"name": "Label", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.text.TextMeshUI", "$id": 5},
          {"$type": "CanvasColorInfo", "m_GrayColor": {"r": 0.1, "g": 0.1, "b": 0.1, "a": 1}}]},
        {"name": "Fx", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.render.ParticleSystem", "$id": 6},
          {"$type": "engine.ui.UIParticle", "m_RaycastTarget": false, "m_Particles": [{"$ref": 6}]}]},
        {"name": "World", "components": [{"$type": "SpriteRendererColorGroup", "m_IsGrey": true,
          "m_Color": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1}, "m_ExcludeRenderers": [{"$ref": 7}]},
          {"$type": "engine.render.SpriteRenderer", "$id": 7}]}]})");
    // Everything below dereferences the built tree, so a failed build has to stop the test here.
    ASSERT_TRUE(root);
    auto* group = root->GetComponent<CanvasColorGroup>();
    EXPECT_TRUE(group->isGrey());
    EXPECT_EQ(group->color(), Color(1, 0.5f, 0.5f, 1));
    // Children are fetched by index in template order: Icon 0, Label 1, Fx 2, World 3. Reordering
    // them in the template breaks these lookups.
    GameObject* icon = root->transform()->GetChild(0)->gameObject();
    GameObject* label = root->transform()->GetChild(1)->gameObject();
    EXPECT_TRUE(group->ContainsExcludeRenderer(icon->GetComponent<Image>()));
    // The size is asserted before the entry is read, so a reference list that came through empty
    // ends the test instead of indexing past its end.
    ASSERT_EQ(group->m_Texts.size(), 1u);
    EXPECT_EQ(group->m_Texts[0].Get(), label->GetComponent<engine::text::TextMeshUI>());
    EXPECT_EQ(label->GetComponent<CanvasColorInfo>()->GrayColor(), Color(0.1f, 0.1f, 0.1f, 1));
    // Read through the component's enabled state, which shows that m_Enabled reaches the component
    // and is not just parsed.
    EXPECT_FALSE(icon->GetComponent<ImagePixelRaycastFilter>()->enabled());
    EXPECT_NE(icon->GetComponent<ImageEmptyMesh>(), nullptr);
    auto* tp = icon->GetComponent<CV::TPSpriteModify>();
    EXPECT_TRUE(tp->modify);
    EXPECT_FLOAT_EQ(tp->size(), 2);
    // The reference must resolve to the very transform of the root, compared by pointer.
    EXPECT_EQ(root->GetComponent<CV::LineIntersectWithFixedRect>()->FixedRect.Get(), Rect(root));
    auto* crossing = root->GetComponent<CV::LineAndRootChildrenIntersect>();
    // Id 9 belongs to a game object, so uiRoot holds Icon itself and not one of its components.
    EXPECT_EQ(crossing->uiRoot.Get(), icon);
    ASSERT_EQ(crossing->includeGameObjects.size(), 1u);
    auto* particle = root->transform()->GetChild(2)->gameObject()->GetComponent<engine::ui::UIParticle>();
    ASSERT_EQ(particle->particles().size(), 1u);
    // The entry must point at a live particle system, not merely occupy a slot in the list.
    EXPECT_TRUE(particle->particles()[0]);
    EXPECT_FALSE(particle->raycastTarget());
    GameObject* world = root->transform()->GetChild(3)->gameObject();
    auto* sprites = world->GetComponent<SpriteRendererColorGroup>();
    EXPECT_TRUE(sprites->isGrey());
    ASSERT_EQ(sprites->m_ExcludeRenderers.size(), 1u);
    // The excluded renderer is declared after the group on the same object, so the reference also
    // resolves forward within one component list.
    EXPECT_EQ(sprites->m_ExcludeRenderers[0].Get(), world->GetComponent<engine::render::SpriteRenderer>());
    // A reader that passed over a type or field with a "skipped" message would fail here, even if
    // all the values above were right.
    EXPECT_FALSE(m_Player.log().Contains("skipped"));

    // The particle graphic draws nothing.
    particle->ForceRebuildMesh();
    // Holds even with a particle system in its list and after a forced rebuild.
    EXPECT_TRUE(particle->mesh().vertices.empty());
}

}  // namespace
}  // namespace widgets_test
