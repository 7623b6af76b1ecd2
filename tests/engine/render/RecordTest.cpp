/*
 * Records two frames to a file of JSON lines and checks what a line says about cameras, draws,
 * canvases and added sections. The scene is built first, then Start, Step and Stop run in that
 * order, and the file is read back through Lines(). A second test covers a path that cannot be
 * opened.
 */
#include <fstream>
#include <stdexcept>

#include "RenderTestSupport.h"
#include "engine/render/record/RenderRecord.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace render_test {
namespace {

class RecordTest : public RenderFixture {
protected:
    // Also runs when an ASSERT leaves a test early, so a recording does not outlive its test. It
    // comes before the base class is torn down, whose player was handed to Start.
    ~RecordTest() override { RenderRecord::Stop(); }

    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(m_Player.root() / "record.jsonl");
        for (std::string text; std::getline(in, text);) out.push_back(nlohmann::json::parse(text));
        return out;
    }
};

TEST_F(RecordTest, EachFrameLineHoldsTheCamerasInRenderOrderAndTheCanvases) {
    Camera* high = MakeCamera("High", 1, -1);
    high->set_rect(Rect(0, 0, 0.5f, 1));
    MakeCamera("Low", 0.1f, 1);
    GameObject* parent = GameObject::Create("World");
    MeshRenderer* crate = MakeRenderer("Crate", {0.1f, 0, 10}, 4);
    crate->transform()->SetParent(parent->transform(), true);
    crate->set_sortingOrder(3);
    crate->sharedMaterial()->set_name("CrateMat");

    GameObject* canvasGo = GameObject::Create<ui::RectTransform>("Canvas");
    canvasGo->AddComponent<ui::Canvas>()->set_sortingOrder(2);
    GameObject* imageGo = GameObject::Create<ui::RectTransform>("Logo");
    imageGo->transform()->SetParent(canvasGo->transform(), false);
    dynamic_cast<ui::RectTransform*>(imageGo->transform())->SetLayout({0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0});
    imageGo->AddComponent<ui::Image>()->set_color(Color(1, 0, 0, 1));

    // A section that throws is logged and its key left out of the line, while the other section
    // and the rest of the line are still written.
    RenderRecord::AddSection("broken", []() -> nlohmann::json { throw std::runtime_error("section broke"); });
    RenderRecord::AddSection("extra", [] { return nlohmann::json{{"ok", true}}; });
    std::string error;
    ASSERT_TRUE(RenderRecord::Start(m_Player.root() / "record.jsonl", m_Player.player(), error)) << error;
    Step(2);
    RenderRecord::Stop();
    // Takes both sections out by name, so that a later recording does not write them.
    RenderRecord::RemoveSection("broken");
    RenderRecord::RemoveSection("extra");

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json& line = lines[1];
    EXPECT_EQ(line["frame"], lines[0]["frame"].get<long long>() + 1);
    EXPECT_FALSE(line.contains("broken"));
    EXPECT_EQ(line["extra"]["ok"], true);
    ASSERT_EQ(line["cameras"].size(), 2u);
    EXPECT_EQ(line["cameras"][0]["name"], "Low");
    // Widened to double, 0.1f would print as 0.10000000149011612, so the check compares the dumped
    // text and not the number.
    EXPECT_EQ(line["cameras"][0]["depth"].dump(), "0.1") << "floats in shortest round-trip form";
    EXPECT_TRUE(line["cameras"][0]["drawList"].empty()) << "layer 4 is not in Low's mask";
    const nlohmann::json& cam = line["cameras"][1];
    // High's rect covers the left half, so a width of 540 pixels means a screen 1080 wide and 1920
    // high.
    EXPECT_EQ(cam["pixelRect"], nlohmann::json::parse("[0, 0, 540, 1920]"));
    ASSERT_EQ(cam["drawList"].size(), 1u);
    const nlohmann::json& draw = cam["drawList"][0];
    EXPECT_EQ(draw["path"], "World/Crate");
    EXPECT_EQ(draw["renderer"], "engine.render.MeshRenderer");
    EXPECT_EQ(draw["mesh"], nlohmann::json::parse(R"({"name": "Crate.mesh", "vertices": 8, "indices": 12})"));
    EXPECT_EQ(draw["material"], "CrateMat");
    EXPECT_EQ(draw["shader"], "Unlit/Color");
    EXPECT_EQ(draw["sortingLayer"], "Default");
    EXPECT_EQ(draw["sortingOrder"], 3);
    EXPECT_EQ(draw["position"].dump(), "[0.1,0,10]");

    ASSERT_EQ(line["canvases"].size(), 1u);
    const nlohmann::json& canvas = line["canvases"][0];
    EXPECT_EQ(canvas["renderMode"], "ScreenSpaceOverlay");
    EXPECT_EQ(canvas["sortingOrder"], 2);
    ASSERT_EQ(canvas["graphics"].size(), 1u);
    const nlohmann::json& logo = canvas["graphics"][0];
    EXPECT_EQ(logo["path"], "Canvas/Logo");
    EXPECT_EQ(logo["graphic"], "engine.ui.Image");
    EXPECT_EQ(logo["vertices"], 4);
    EXPECT_EQ(logo["rect"], nlohmann::json::parse("[0, 0, 200, 100]"));
    // The float colour is written as bytes, so a channel of 1 becomes 255.
    EXPECT_EQ(logo["color"], nlohmann::json::parse("[255, 0, 0, 255]"));
    EXPECT_TRUE(m_Player.log().Contains("section broke"));
}

TEST_F(RecordTest, AFileThatCannotBeOpenedIsRefused) {
    std::string error;
    // Start does not create missing directories. It returns false, names the file in error and
    // leaves recording inactive.
    EXPECT_FALSE(RenderRecord::Start(m_Player.root() / "no" / "such" / "dir" / "r.jsonl", m_Player.player(), error));
    EXPECT_NE(error.find("r.jsonl"), std::string::npos);
    EXPECT_FALSE(RenderRecord::active());
}

}  // namespace
}  // namespace render_test
