// The mesh widgets' members as the scripts use them, on the real Lua host.
#include "engine/ui/Image.h"
#include "ui/UiTestSupport.h"
#include "widgets/WidgetTypes.h"
#include "widgets/mesh/LineMeshModifier.h"
#include "widgets/toggles/GradientColorToggle.h"

namespace widgets_test {
namespace {

using namespace ui_testing;

// Runs Lua chunks against live widget components and compares the outcome with the C++ side. Each
// test boots the host with BootLua, puts its components into the Lua globals and then lets chunks
// write and read their members. The types and their Lua bindings are registered once for the
// suite, after the base fixture's own setup.
class MeshWidgetsLuaTest : public UiFixture {
protected:
    static void SetUpTestSuite() {
        UiFixture::SetUpTestSuite();
        CV::Widgets::RegisterWidgetTypes();
        CV::Widgets::RegisterWidgetLua();
    }
    template <typename T>
    T Run(const char* chunk) {
        // Only the first result is converted, so a chunk passed here must return a value; chunks
        // that only assign or call go through DoString directly.
        return m_Lua->DoString(chunk, "probe", engine::lua::Table()).at(0).As<T>();
    }
};

TEST_F(MeshWidgetsLuaTest, LineMembers) {
    BootLua();
    GameObject* canvas = GameObject::Create<engine::ui::RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* go = GameObject::Create<engine::ui::RectTransform>("Frame");
    go->transform()->SetParent(canvas->transform(), false);
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* line = go->AddComponent<LineMeshModifier>();
    m_Lua->global().Set("line", line);
    m_Lua->DoString(R"(
        line.Positions = { engine.Vector3(0, 0, 0), engine.Vector3(4, 0, 0), engine.Vector3(4, 4, 0) }
        line.Width = 1
        line.ClosePath = false
        line:SetDirty(true))",
                    "probe", engine::lua::Table());
    EXPECT_TRUE(Run<bool>("return line:IsValid()"));
    EXPECT_EQ(Run<int>("return #line.Positions"), 3);
    EXPECT_FLOAT_EQ(Run<float>("return line.Positions[3].y"), 4);
    EXPECT_FLOAT_EQ(Run<float>("return line.Width"), 1);
    EXPECT_FALSE(Run<bool>("return line.ClosePath"));
    EXPECT_TRUE(Run<bool>("return line.Graphic ~= nil and line.Graphic.color ~= nil"));
    m_Player.Step();
    // Three points on an open path come to six vertices, 3 x 2, and are read after the frame step
    // because that is what rebuilds the mesh.
    EXPECT_EQ(image->mesh().vertices.size(), 6u);
    m_Lua->DoString("line.Positions = {}", "probe", engine::lua::Table());
    EXPECT_FALSE(Run<bool>("return line:IsValid()"));
}

TEST_F(MeshWidgetsLuaTest, GradientToggleMembers) {
    BootLua();
    GameObject* go = GameObject::Create<engine::ui::RectTransform>("Tab");
    auto* effect = go->AddComponent<Corvane::UI::Extensions::GradientColor>();
    auto* toggle = go->AddComponent<GradientColorToggle>();
    m_Lua->global().Set("toggle", toggle);
    m_Lua->global().Set("effect", effect);
    // Nothing assigns gradientColor here: the toggle finds the effect on its own object, where it
    // already sits when the toggle is added.
    EXPECT_TRUE(Run<bool>("return toggle.gradientColor == effect"));
    m_Lua->DoString("toggle:OnValueChanged(false)", "probe", engine::lua::Table());
    EXPECT_EQ(effect->color(), toggle->m_OffColor);
}

}  // namespace
}  // namespace widgets_test
