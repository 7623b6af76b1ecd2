// The scripts' face of the tint groups and the line-crossing helpers on a real Lua host.
#include "engine/anim/AnimTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLua.h"
#include "luabind/BindingTypes.h"
#include "ui/UiTestSupport.h"
#include "widgets/WidgetTypes.h"
#include "widgets/color/CanvasColorGroup.h"
#include "widgets/intersect/LineIntersect.h"

namespace widgets_test {
namespace {

using namespace ui_testing;

// Boots the Lua side once for the whole suite. Each test then puts live C++ components into Lua
// globals, runs a chunk against them and checks both the C++ state and the globals the chunk
// wrote.
class ColorAndHitLuaTest : public UiFixture {
protected:
    static void SetUpTestSuite() {
        // A static SetUpTestSuite hides the base one, so the base setup runs only because it is
        // called here, ahead of the Lua registrations.
        UiFixture::SetUpTestSuite();
        engine::ui::RegisterUiLua();
        CV::Widgets::RegisterWidgetTypes();
        CV::Widgets::RegisterWidgetLua();
        engine::anim::RegisterAnimLua();
    }
    // The chunk must return a value, because result 0 is read as the bool.
    bool RunBool(const char* chunk) { return m_Lua->DoString(chunk, "probe", engine::lua::Table()).at(0).As<bool>(); }
    void Exec(const char* chunk) { m_Lua->DoString(chunk, "probe", engine::lua::Table()); }
};

TEST_F(ColorAndHitLuaTest, GroupsFromLua) {
    BootLua();
    GameObject* canvas = GameObject::Create<engine::ui::RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* branch = GameObject::Create<engine::ui::RectTransform>("Branch");
    branch->transform()->SetParent(canvas->transform(), false);
    auto* group = branch->AddComponent<CanvasColorGroup>();
    auto* image = branch->AddComponent<engine::ui::Image>();
    m_Lua->global().Set("group", group);
    // The upcast makes the script receive the image as a Graphic, not as the concrete Image type.
    m_Lua->global().Set("image", static_cast<engine::ui::Graphic*>(image));
    // Names assigned without local become globals, which is how the C++ side reads excluded and
    // how a later chunk still reaches tween.
    Exec(R"(
        group.isGrey = true
        group.color = engine.Color(1, 0.5, 1, 1)
        group:AddExcludeRenderer(image)
        excluded = group:ContainsExcludeRenderer(image)
        group:ResetExcludeRenderers()
        group:ForceUpdate()
        tween = group:DOAlpha(1, 0, 0.5)
    )");
    EXPECT_TRUE(group->isGrey());
    EXPECT_FLOAT_EQ(group->color().g, 0.5f);
    EXPECT_TRUE(m_Lua->global().Get<bool>("excluded"));
    // The script stored its answer before calling ResetExcludeRenderers, so the global stays true
    // while the live list is already empty.
    EXPECT_FALSE(group->ContainsExcludeRenderer(image));
    EXPECT_TRUE(RunBool("return tween:IsActive()"));
    Step(10);  // 1 s at this fixture's 0.1 s frames
    EXPECT_FALSE(RunBool("return tween:IsActive()"));
    // The fade lasts 0.5 s, so one second of frames carries it past its end and alpha rests
    // exactly on the target 0.
    EXPECT_FLOAT_EQ(group->color().a, 0);

    auto* greyMat = engine::Object::Create<engine::render::Material>();
    GameObject* world = GameObject::Create("World");
    auto* sprites = world->AddComponent<SpriteRendererColorGroup>();
    auto* renderer = world->AddComponent<engine::render::SpriteRenderer>();
    m_Lua->global().Set("sprites", sprites);
    m_Lua->global().Set("grey", greyMat);
    // No frame is stepped between this chunk and the checks, so the setters themselves have to
    // reach the renderer. The renderer was added after the group, and the explicit OnEnable call
    // runs once both exist.
    Exec(R"(
        sprites.greyMaterial = grey
        sprites:OnEnable()
        sprites.isGrey = true
        sprites.color = engine.Color(0.5, 0.5, 0.5, 1)
    )");
    EXPECT_EQ(renderer->sharedMaterial(), greyMat);
    EXPECT_EQ(renderer->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    // Disabling through the script property takes the tint back at once, again without a frame.
    Exec("sprites.enabled = false");
    EXPECT_EQ(renderer->color(), engine::Color::white);
    engine::Object::DestroyImmediate(greyMat);
}

TEST_F(ColorAndHitLuaTest, LineCrossingsFromLua) {
    BootLua();
    // The expected crossing depends on this size: an 800 by 600 screen has its centre at (400,
    // 300), where the box sits.
    engine::Screen::SetResolution(800, 600);
    GameObject* canvas = GameObject::Create<engine::ui::RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* box = GameObject::Create<engine::ui::RectTransform>("Box");
    box->transform()->SetParent(canvas->transform(), false);
    dynamic_cast<engine::ui::RectTransform*>(box->transform())->set_sizeDelta({100, 100});
    auto* fixed = canvas->AddComponent<CV::LineIntersectWithFixedRect>();
    fixed->FixedRect = dynamic_cast<engine::ui::RectTransform*>(box->transform());
    auto* roots = canvas->AddComponent<CV::LineAndRootChildrenIntersect>();
    m_Lua->global().Set("fixed", fixed);
    m_Lua->global().Set("roots", roots);
    // One frame runs before the crossings are measured, so the box is queried after the canvas has
    // been updated.
    Step();
    // The line runs left to right at y 300 from x 300 to x 500. The box is 100 wide around x 400,
    // so its near edge is at 400 - 50 = 350, and that entry point is the answer expected.
    Exec(R"(
        local p = fixed:GetLineIntersectRect(engine.Vector3(300, 300, 0), engine.Vector3(500, 300, 0))
        x, y = p.x, p.y
        local q = roots:GetLineIntersectRect(engine.Vector3(300, 300, 0), engine.Vector3(500, 300, 0))
        none = q.x == 0 and q.y == 0
        info = RectInfo()
    )");
    EXPECT_FLOAT_EQ(m_Lua->global().Get<float>("x"), 350);
    EXPECT_FLOAT_EQ(m_Lua->global().Get<float>("y"), 300);
    EXPECT_TRUE(m_Lua->global().Get<bool>("none"));  // no root set
    // A RectInfo built from Lua with no arguments starts with its state false.
    EXPECT_FALSE(RunBool("return info.state"));
}

}  // namespace
}  // namespace widgets_test
