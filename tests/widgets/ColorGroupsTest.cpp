// Tint and grey groups on real canvases stepped frame by frame: nested products in the
// rebuilt meshes, exclusions, masks, texts and their sub-meshes left alone, replaced graphics,
// DOAlpha, elements leaving with their last group, and the sprite-renderer group's materials.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UITestSupport.h"
#include "widgets/color/CanvasColorGroup.h"

namespace widgets_test {
namespace {

using namespace ui_test;

// Samples the first vertex only, which is enough where the whole graphic has one tint. The mesh
// must have been built already, so tests call Step before using it.
Color32 VertexColor(const Graphic* g) { return g->mesh().vertices.at(0).color; }
// The groups signal grey through uv1: all ones for a grey graphic, all zeros for a normal one.
Vector4 VertexUv1(const Graphic* g) { return g->mesh().vertices.at(0).uv1; }

// GoogleTest builds a new fixture object for each test, so every test starts with its own canvas.
class ColorGroupsTest : public UIFixture {
protected:
    GameObject* canvas = MakeCanvas();
    // Colour and grey are set after the component is added, so they go through the setters of a
    // group that is already attached.
    CanvasColorGroup* Group(GameObject* parent, const char* name, Color color, bool grey = false) {
        GameObject* go = MakeRect(name, parent);
        auto* group = go->AddComponent<CanvasColorGroup>();
        group->set_color(color);
        group->set_isGrey(grey);
        return group;
    }
    Image* ImageUnder(GameObject* parent, const char* name = "Image") { return MakeRect(name, parent)->AddComponent<Image>(); }
};

// Tints multiply down the hierarchy: (0.5, 1, 1) from the outer group times (1, 0.5, 0.5) from the
// inner gives (0.5, 0.5, 0.5), and 0.5 x 255 = 127.5 rounds to 128. Grey does not need both
// groups; the inner one alone turns uv1 to ones.
TEST_F(ColorGroupsTest, NestedGroupsMultiplyAndGreyTheMesh) {
    CanvasColorGroup* outer = Group(canvas, "Outer", Color(0.5f, 1, 1, 1));
    CanvasColorGroup* inner = Group(outer->gameObject(), "Inner", Color(1, 0.5f, 0.5f, 1), true);
    Image* image = ImageUnder(inner->gameObject());
    Step();
    auto* element = image->GetComponent<CanvasColorElement>();
    ASSERT_NE(element, nullptr);
    // The element is added at run time by the groups, so it must neither show in the hierarchy nor
    // be saved with the object.
    EXPECT_TRUE(HasFlag(element->hideFlags(), HideFlags::HideInHierarchy));
    EXPECT_TRUE(HasFlag(element->hideFlags(), HideFlags::DontSave));
    for (const UIVertex& v : image->mesh().vertices) {
        EXPECT_EQ(v.color, Color32(128, 128, 128, 255));
        EXPECT_EQ(v.uv1, Vector4(1, 1, 1, 1));
    }

    // The outer factor leaves at the next rebuild.
    outer->set_enabled(false);
    Step();
    // Only the inner tint is left, so red returns to 255, while grey stays because it came from
    // the inner group.
    EXPECT_EQ(VertexColor(image), Color32(255, 128, 128, 255));
    EXPECT_EQ(VertexUv1(image), Vector4(1, 1, 1, 1));

    // Excluded after its element exists: the element stays, the inner group gives nothing.
    outer->set_enabled(true);
    // Added twice on purpose: a repeated exclusion must do no harm, and the single reset further
    // down must clear it completely.
    inner->AddExcludeRenderer(image);
    inner->AddExcludeRenderer(image);
    EXPECT_TRUE(inner->ContainsExcludeRenderer(image));
    // The group is marked dirty by hand so that the next frame rebuilds the mesh with the changed
    // exclusion list.
    inner->SetDirty();
    Step();
    EXPECT_NE(image->GetComponent<CanvasColorElement>(), nullptr);
    // The outer factor (0.5, 1, 1) alone remains. Grey drops to zero as well, since an excluded
    // graphic takes neither tint nor grey from that group.
    EXPECT_EQ(VertexColor(image), Color32(128, 255, 255, 255));
    EXPECT_EQ(VertexUv1(image), Vector4(0, 0, 0, 0));
    inner->ResetExcludeRenderers();
    EXPECT_FALSE(inner->ContainsExcludeRenderer(image));
}

TEST_F(ColorGroupsTest, MasksAndTextsGetNoElementButTextsTakeTheirColours) {
    CanvasColorGroup* group = Group(canvas, "Group", Color::white);
    GameObject* masked = MakeRect("Masked", group->gameObject());
    masked->AddComponent<Image>();
    // The mask is what keeps this image from getting an element; the same image without one would
    // be tinted.
    masked->AddComponent<Mask>();
    auto* plain = MakeRect("Label", group->gameObject())->AddComponent<engine::text::TextMeshUI>();
    auto* tuned = MakeRect("Tuned", group->gameObject())->AddComponent<engine::text::TextMeshUI>();
    auto* info = tuned->gameObject()->AddComponent<CanvasColorInfo>();
    info->set_GrayColor(Color(0.2f, 0.2f, 0.2f, 1));
    group->m_TextGreyColor = Color(0.6f, 0.6f, 0.6f, 1);
    group->m_TextNormalColor = Color(0.9f, 0.9f, 0.9f, 1);
    // The list may hold a null entry, which the colour changes below have to pass over.
    group->m_Texts = {plain, tuned, nullptr};
    Step();
    EXPECT_EQ(masked->GetComponent<CanvasColorElement>(), nullptr);
    EXPECT_EQ(plain->GetComponent<CanvasColorElement>(), nullptr);
    // The count covers every graphic found, including those that get no element: the masked image
    // and the two texts make 3.
    EXPECT_EQ(group->lastRenderLen(), 3);

    // Text colours are written by the setter itself, so the checks follow without a Step.
    group->set_isGrey(true);
    EXPECT_EQ(plain->color(), Color(0.6f, 0.6f, 0.6f, 1));
    // A text with its own CanvasColorInfo takes the grey set there, 0.2, and not the group's 0.6.
    EXPECT_EQ(tuned->color(), Color(0.2f, 0.2f, 0.2f, 1));
    group->set_enabled(false);  // grey stays the group's state, so the texts stay grey
    EXPECT_EQ(plain->color(), Color(0.6f, 0.6f, 0.6f, 1));
    group->set_enabled(true);
    group->set_isGrey(false);
    EXPECT_EQ(plain->color(), Color(0.9f, 0.9f, 0.9f, 1));
    // The text with its own info component returns to white, so the group's normal colour of 0.9
    // does not reach it either.
    EXPECT_EQ(tuned->color(), Color::white);
}

TEST_F(ColorGroupsTest, ATextsSubMeshForAnotherFontGetsNoElement) {
    auto* own = Object::Create<engine::text::Font>("GroupOwnFont", true, 16);
    // The pointer is not needed, but the font has to exist so that the font tag in the label can
    // find it by name.
    Object::Create<engine::text::Font>("GroupOtherFont", true, 16);
    CanvasColorGroup* group = Group(canvas, "Group", Color::white);
    auto* label = MakeRect("Label", group->gameObject())->AddComponent<engine::text::TextMeshUI>();
    label->set_font(own);
    // Two letters in a second font force the label to draw them through a sub-mesh, which is a
    // graphic of its own below the group.
    label->set_text("ab<font=GroupOtherFont>cd</font>");
    Image* image = ImageUnder(group->gameObject());
    Step();
    // A second frame lets the group look at its children again once the label has been laid out
    // and its sub-mesh can exist.
    Step();
    auto subs = label->subMeshes();
    ASSERT_EQ(subs.size(), 1u);
    // The plain image does get an element, which proves that the group scanned its children and
    // left the sub-mesh out deliberately.
    EXPECT_NE(image->GetComponent<CanvasColorElement>(), nullptr);
    EXPECT_EQ(subs[0]->GetComponent<CanvasColorElement>(), nullptr);
}

// One graphic goes and another arrives, so the count is 1 before and after. A group that looked
// for changes by count alone would miss the swap and leave the new image without an element.
TEST_F(ColorGroupsTest, AGraphicThatReplacedAnotherAtTheSameCountGetsItsElement) {
    CanvasColorGroup* group = Group(canvas, "Group", Color::white, true);
    Image* first = ImageUnder(group->gameObject(), "First");
    // Created without a graphic, so the first scan counts only the first image.
    GameObject* second = MakeRect("Second", group->gameObject());
    Step();
    ASSERT_EQ(group->lastRenderLen(), 1);
    Object::Destroy(first->gameObject());
    auto* replacement = second->AddComponent<Image>();
    // Two frames cover both the removal of the destroyed object and the scan that finds the
    // replacement.
    Step(2);
    EXPECT_EQ(group->lastRenderLen(), 1);
    ASSERT_NE(replacement->GetComponent<CanvasColorElement>(), nullptr);
    EXPECT_EQ(VertexUv1(replacement), Vector4(1, 1, 1, 1));
}

TEST_F(ColorGroupsTest, AnElementLeavesWithItsLastGroup) {
    CanvasColorGroup* group = Group(canvas, "Group", Color(0.5f, 0.5f, 0.5f, 1));
    GameObject* holder = group->gameObject();
    Image* image = ImageUnder(holder);
    Step();
    ASSERT_NE(image->GetComponent<CanvasColorElement>(), nullptr);
    Object::Destroy(group);
    // Two frames give the group time to go and the element time to follow it.
    Step(2);
    EXPECT_EQ(image->GetComponent<CanvasColorElement>(), nullptr);
    // The mesh is rebuilt explicitly, so white here means that nothing tints the graphic any more
    // and not just that an old mesh was kept.
    image->SetVerticesDirty();
    Step();
    EXPECT_EQ(VertexColor(image), Color32(255, 255, 255, 255));

    // A new group finds the graphic again.
    auto* again = holder->AddComponent<CanvasColorGroup>();
    // Only grey is set on the new group, so uv1 is the sign that it has taken the graphic over.
    again->set_isGrey(true);
    Step();
    EXPECT_NE(image->GetComponent<CanvasColorElement>(), nullptr);
    EXPECT_EQ(VertexUv1(image), Vector4(1, 1, 1, 1));
}

// The tween fades alpha but writes the whole colour, using the tint the group had when the tween
// began. Colours set by others while it runs are therefore overwritten on the next frame.
TEST_F(ColorGroupsTest, DOAlphaFadesAlphaAndKeepsTheStartingTint) {
    CanvasColorGroup* group = Group(canvas, "Group", Color(1, 0.5f, 1, 1));
    Image* image = ImageUnder(group->gameObject());
    Step();
    std::shared_ptr<engine::anim::Tween> tween = group->DOAlpha(1, 0, 0.5f);
    ASSERT_NE(tween, nullptr);
    // Ten frames must stay below the 0.5 s duration, or the alpha checks between 0 and 255 would
    // not catch the fade midway.
    Step(10);
    const Color32 mid = VertexColor(image);
    EXPECT_LT(mid.a, 255);
    EXPECT_GT(mid.a, 0);
    // Green keeps the starting 0.5, which is 128 in the mesh.
    EXPECT_EQ(mid.g, 128);
    group->set_color(Color(0.1f, 0.1f, 0.1f, 1));  // written mid-tween
    Step();
    EXPECT_FLOAT_EQ(group->color().r, 1);
    EXPECT_FLOAT_EQ(group->color().g, 0.5f);
    // Enough further frames to run past the end of the tween, which then reports itself inactive.
    Step(30);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(VertexColor(image), Color32(255, 128, 255, 0));
}

// Shows the two ways back from an emptied cache: waiting for the next frame, or ForceUpdate, which
// scans within the call.
TEST_F(ColorGroupsTest, ForceUpdateAndClearCacheRescan) {
    CanvasColorGroup* group = Group(canvas, "Group", Color::white);
    Image* image = ImageUnder(group->gameObject());
    Step();
    group->ClearCache();
    EXPECT_EQ(group->lastRenderLen(), 0);
    Step();
    EXPECT_EQ(group->lastRenderLen(), 1);
    group->ClearCache();
    group->ForceUpdate();
    EXPECT_EQ(group->lastRenderLen(), 1);
    // No frame has run since ForceUpdate, so the image is marked for a rebuild but not yet
    // rebuilt.
    EXPECT_TRUE(image->verticesDirty());
}

// Gives each test a fresh pair of materials and an empty root; the group goes on the root and the
// sprites become its children.
class SpriteGroupTest : public UIFixture {
protected:
    engine::render::Material* normal = Object::Create<engine::render::Material>();
    engine::render::Material* grey = Object::Create<engine::render::Material>();
    GameObject* root = GameObject::Create("Root");
    // The materials belong to the fixture and are destroyed by hand. This destructor runs before
    // that of the base class.
    ~SpriteGroupTest() override {
        Object::DestroyImmediate(normal);
        Object::DestroyImmediate(grey);
    }
    engine::render::SpriteRenderer* Child(engine::render::Material* material) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetParent(root->transform(), false);
        auto* r = go->AddComponent<engine::render::SpriteRenderer>();
        // The shared material is set, so tests can compare by pointer to see which one the group
        // has assigned.
        r->set_sharedMaterial(material);
        return r;
    }
};

TEST_F(SpriteGroupTest, GreyFollowsTheGroupAndReachesNewRenderersAtOnce) {
    auto* group = root->AddComponent<SpriteRendererColorGroup>();
    group->set_greyMaterial(grey);
    auto* a = Child(normal);
    auto* excluded = Child(normal);
    // The list is a plain field, filled before the first frame and before any tint is applied, so
    // this renderer is never touched.
    group->m_ExcludeRenderers = {excluded};
    Step();
    EXPECT_EQ(group->normalMaterial(), normal);  // learnt from the children
    group->set_color(Color(0.5f, 0.5f, 0.5f, 1));
    group->set_isGrey(true);
    // Checked without a frame in between: the setters push both material and colour to known
    // renderers immediately.
    EXPECT_EQ(a->sharedMaterial(), grey);
    EXPECT_EQ(a->color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(excluded->sharedMaterial(), normal);
    EXPECT_EQ(excluded->color(), Color::white);

    auto* late = Child(normal);
    // A renderer added while the group is already grey needs one frame to be found, and then gets
    // the material and the tint together.
    Step();
    EXPECT_EQ(late->sharedMaterial(), grey);
    EXPECT_EQ(late->color(), Color(0.5f, 0.5f, 0.5f, 1));

    // Disabling restores the learnt normal material and white, also on the renderer that joined
    // late.
    group->set_enabled(false);
    for (auto* r : {a, late}) {
        EXPECT_EQ(r->sharedMaterial(), normal);
        EXPECT_EQ(r->color(), Color::white);
    }
}

// A group learns its normal material from its children but does not accept its own grey material
// as one. With only grey children nothing is learnt, and going back from grey then assigns null
// instead of keeping grey.
TEST_F(SpriteGroupTest, AllGreyChildrenTeachNoNormalMaterial) {
    auto* group = root->AddComponent<SpriteRendererColorGroup>();
    group->set_greyMaterial(grey);
    auto* a = Child(grey);
    Step();
    EXPECT_EQ(group->normalMaterial(), nullptr);
    group->set_isGrey(true);
    group->set_isGrey(false);
    EXPECT_EQ(a->sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace widgets_test
