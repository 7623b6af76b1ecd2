/*
 * Attaches RTLTextPreprocessor to canvas and world texts and checks what the text then parses,
 * lays out and hits. The component sets itself as the text's preprocessor, so raw text passes
 * through it before parsing, and it also sets the text's direction flag. Most tests build a label,
 * add the component, let a step pass and then read the parsed text, the mesh or the link
 * positions. Switching the component off has to give the raw text back.
 */
#include "widgets/rtl/RTLTextPreprocessor.h"

#include <gtest/gtest.h>

#include "engine/core/StartupHooks.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UITestSupport.h"
#include "widgets/rtl/RtlComponentTypes.h"

namespace {

using namespace ui_test;
using RTLGlyxMesh::RTLTextPreprocessor;
using engine::text::TextMeshUI;

// Shapes to 0xFE91, 0xFE8E, 0xFE8F: Beh joined forward, Alef joined back, and a Beh on its own
// because Alef does not join onward.
const std::string kArabic = "\u0628\u0627\u0628";  // Beh Alef Beh

class RTLTextPreprocessorTest : public UIFixture {
protected:
    void SetUp() override {
        RTLGlyxMesh::RegisterRtlComponentTypes();
        StartupHooks::Reset();
        // Runs before any text or component is made, so whatever the hooks set up is in place when
        // the first text is parsed.
        StartupHooks::RunAfterFirstSceneLoad();
        canvas = MakeCanvas();
    }
    // The label is centred on the canvas, 400 wide and 50 high; the link test below relies on that
    // position. The game object owns the returned component.
    TextMeshUI* MakeText(const std::string& text) {
        GameObject* go = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 50});
        auto* t = go->AddComponent<TextMeshUI>();
        t->set_fontSize(10);
        t->set_text(text);
        return t;
    }
    GameObject* canvas = nullptr;
};

TEST_F(RTLTextPreprocessorTest, WithoutATextItSwitchesItselfOff) {
    auto* p = GameObject::Create("Lonely")->AddComponent<RTLTextPreprocessor>();
    // No step has passed, so the component must notice the missing text while it is being added.
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->textComponent(), nullptr);
}

TEST_F(RTLTextPreprocessorTest, ShapesArabicAndKeepsLinkTagsWhole) {
    TextMeshUI* t = MakeText("<link=\"id\">" + kArabic + "</link>");
    t->gameObject()->AddComponent<RTLTextPreprocessor>();
    Step();
    EXPECT_TRUE(t->isRightToLeftText());
    EXPECT_EQ(t->parsedText(), "<link=\"id\">\uFE91\uFE8E\uFE8F</link>");
}

TEST_F(RTLTextPreprocessorTest, LatinShowsAsBeforeAndClearsTheFlag) {
    TextMeshUI* plain = MakeText("Hello (world)");
    TextMeshUI* shaped = MakeText("Hello (world)");
    // Set to true beforehand, so the check below shows that Latin text actively clears the flag.
    // The plain label is the control for the vertex positions.
    shaped->set_isRightToLeftText(true);
    shaped->gameObject()->AddComponent<RTLTextPreprocessor>();
    Step();
    plain->ForceRebuildMesh();
    shaped->ForceRebuildMesh();
    EXPECT_FALSE(shaped->isRightToLeftText());
    EXPECT_EQ(shaped->parsedText(), "Hello (world)");
    const auto& a = plain->mesh().vertices;
    const auto& b = shaped->mesh().vertices;
    // Stops here if the sizes differ, which keeps the loop inside both arrays.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position) << i;
}

TEST_F(RTLTextPreprocessorTest, ParsesOnceAndLaysLinesOutRightToLeft) {
    TextMeshUI* t = MakeText(kArabic);
    t->gameObject()->AddComponent<RTLTextPreprocessor>();
    Step();
    // Counted after the first step, so the parse caused by adding the component is included and
    // any further one is a surplus.
    const int parses = t->parseCount();
    Step(5);
    EXPECT_EQ(t->parseCount(), parses) << "setting the direction from the preprocessor schedules no new parse";
    EXPECT_FALSE(t->havePropertiesChanged());
    t->ForceRebuildMesh();
    const auto& v = t->mesh().vertices;
    // Three characters with four vertices each; indices 0, 4 and 8 are the first corners of the
    // three quads.
    ASSERT_EQ(v.size(), 12u);
    // The first shaped character stands rightmost.
    EXPECT_GT(v[0].position.x, v[4].position.x);
    EXPECT_GT(v[4].position.x, v[8].position.x);
}

TEST_F(RTLTextPreprocessorTest, DisablingShowsTheRawTextAgain) {
    TextMeshUI* t = MakeText(kArabic);
    auto* p = t->gameObject()->AddComponent<RTLTextPreprocessor>();
    Step();
    EXPECT_NE(t->parsedText(), kArabic);
    p->set_enabled(false);
    // The detachment is immediate, while the raw text is checked after a step has parsed it again.
    EXPECT_EQ(t->textPreprocessor(), nullptr);
    Step();
    EXPECT_EQ(t->parsedText(), kArabic);
}

TEST_F(RTLTextPreprocessorTest, DisablingLeavesAnotherPreprocessorInPlace) {
    struct Upper : engine::text::ITextPreprocessor {
        std::string PreprocessText(const std::string& s) override { return s + "!"; }
    } other;
    TextMeshUI* t = MakeText("a");
    auto* p = t->gameObject()->AddComponent<RTLTextPreprocessor>();
    // Takes the place of the component's own preprocessor. Disabling the component may clear the
    // slot only while it still holds the component itself.
    t->set_textPreprocessor(&other);
    p->set_enabled(false);
    EXPECT_EQ(t->textPreprocessor(), &other);
    EXPECT_EQ(t->parsedText(), "a!");
    // The preprocessor is a local variable, so the text has to let go of its address before the
    // function returns.
    t->set_textPreprocessor(nullptr);
}

TEST_F(RTLTextPreprocessorTest, ShapesAWorldText) {
    GameObject* go = GameObject::Create("Plate");
    auto* world = go->AddComponent<engine::text::TextMesh>();
    world->set_fontSize(10);
    world->set_text("\u0644\u0627");  // Lam Alef
    go->AddComponent<RTLTextPreprocessor>();
    // Lam and Alef merge into one code point. No step comes between, so reading the parsed text
    // has to bring it up to date, and no canvas is needed.
    EXPECT_EQ(world->parsedText(), "\uFEFB");
    EXPECT_TRUE(world->isRightToLeftText());
}

}  // namespace

namespace {

TEST_F(RTLTextPreprocessorTest, FindsTheShapedLinkUnderAPoint) {
    TextMeshUI* t = MakeText(kArabic + " <link=\"x\">" + kArabic + "</link>");
    t->gameObject()->AddComponent<RTLTextPreprocessor>();
    Step();
    const auto& info = t->layoutInfo();
    ASSERT_EQ(info.links(), std::vector<std::string>{"x"});
    // The canvas covers the 800 x 600 screen and the text sits in its centre, unscaled.
    const Vector2 centre(400, 300);
    int hits = 0, misses = 0;
    for (const auto& c : info.characters()) {
        // Characters without width have no middle to point at.
        if (c.charWidth <= 0) continue;
        const Vector2 at = centre + Vector2(c.cursorPos.x + c.charWidth / 2, c.cursorPos.y - 2);
        const int found = t->FindIntersectingLink(at, nullptr);
        // The character's own link index is the expected answer, so letters outside the link are
        // checked as well as those inside.
        EXPECT_EQ(found, c.link);
        (c.link == 0 ? hits : misses) += 1;
    }
    EXPECT_EQ(hits, 3);
    EXPECT_GT(misses, 0);
    // The label spans 200 to 600 by 275 to 325 on the screen, so this corner point is far outside
    // it.
    EXPECT_EQ(t->FindIntersectingLink(Vector2(5, 5), nullptr), -1);
}

}  // namespace
