// Name plates fitted to texts of known widths and sprites of known sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "render/SpriteAdvancedRenderer.h"
#include "render/WorldRenderSupport.h"
#include "engine/text/TextMesh.h"
#include "worldmap/landmap/MapNamePlates.h"

namespace {

using namespace CV::LandMap;
using engine::Vector2;
using engine::Vector3;

// A world text whose preferred width the test sets.
class FixedText : public engine::text::TextMesh {
public:
    // The layout code gets this number back as the preferred width, so a test can work out
    // expected positions by hand without measuring a font.
    float preferredWidth() const override { return width; }
    float width = 0.0f;
};

// Objects are made through Track or MakeRenderer and parented to a plate without keeping their
// world position, so local positions start from the plate's own origin.
class NamePlates : public world_render_test::WorldFixture {
protected:
    engine::GameObject* Plate() { return Track(engine::GameObject::Create("Plate")); }
    // With withSprite false the renderer still gets a size but has nothing to draw. The two-row
    // test uses this for an icon that must take up no room in its row.
    CV::SpriteAdvancedRenderer* Sprite(engine::GameObject* parent, float w, float h, bool withSprite = true) {
        auto* r = MakeRenderer<CV::SpriteAdvancedRenderer>("Sprite");
        r->transform()->SetParent(parent->transform(), false);
        if (withSprite) r->set_sprite(MakeSprite(w * 100, h * 100));
        r->set_size(Vector2(w, h));
        r->set_renderMode(CV::SpriteAdvancedRenderer::RenderMode::Sliced);
        return r;
    }
    // The width does not follow the string. A caller has to keep the two in step, for example
    // width 0 together with an empty string for an empty row.
    FixedText* Text(engine::GameObject* parent, float width, const std::string& s) {
        auto* go = Track(engine::GameObject::Create("Text"));
        go->transform()->SetParent(parent->transform(), false);
        auto* t = go->AddComponent<FixedText>();
        t->width = width;
        t->set_text(s);
        return t;
    }
    // Takes the drawn width as the x distance between the first two vertices, so it relies on
    // those two lying along a horizontal edge. Fewer than three vertices make no triangle and
    // count as width 0.
    static float Drawn(const CV::SpriteAdvancedRenderer* r) {
        auto v = r->GetDrawingVertices(false);
        return v.size() >= 3 ? std::fabs(v[1].x - v[0].x) : 0.0f;
    }
};

TEST_F(NamePlates, TwoRowPlateCentresEachRowAndSizesTheBackground) {
    // A text width of 0 stands for an empty string, and a false icon flag for a renderer without a
    // sprite.
    struct Case {
        float topText, bottomText, minWidth;
        bool topIcon, bottomIcon;
    };
    const Case cases[] = {
        {3.0f, 0.0f, 0.0f, true, true},   // bottom row only an icon
        {0.0f, 0.0f, 0.0f, false, false}, // both rows empty
        {0.0f, 0.0f, 2.0f, false, false},
        {1.0f, 4.0f, 0.0f, false, false},
    };
    for (const auto& c : cases) {
        auto* root = Plate();
        auto* both = root->AddComponent<MapBothNameAutoAdaptive>();
        both->m_Interval = 0.2f;
        both->m_MinWidth = c.minWidth;
        auto* bg = Sprite(root, 1, 1);
        both->m_BgRenderer = bg;
        auto* topIcon = Sprite(root, 0.6f, 0.6f, c.topIcon);
        auto* bottomIcon = Sprite(root, 0.8f, 0.8f, c.bottomIcon);
        both->m_TopIconRenderer = topIcon;
        both->m_BottomIconRenderer = bottomIcon;
        auto* top = Text(root, c.topText, c.topText > 0 ? "Top" : "");
        auto* bottom = Text(root, c.bottomText, c.bottomText > 0 ? "Bottom" : "");
        both->m_TopText = top;
        both->m_BottomText = bottom;
        both->Layout(false);
        // The icon width is measured from what is drawn rather than taken from the size that was
        // set. An icon without a sprite counts as 0 here, even though its renderer was given a
        // size.
        const float ti = c.topIcon ? Drawn(topIcon) : 0.0f, bi = c.bottomIcon ? Drawn(bottomIcon) : 0.0f;
        // The interval belongs between two things, so it counts only when the row has both a text
        // and an icon.
        const float topRow = c.topText + ti + (c.topText > 0 && ti > 0 ? 0.2f : 0.0f);
        const float bottomRow = c.bottomText + bi + (c.bottomText > 0 && bi > 0 ? 0.2f : 0.0f);
        // The minimum is applied before the fixed 0.5 is added: two empty rows give 0.5, the same
        // rows with a minimum of 2 give 2.5, and texts of 1 and 4 give 4.5.
        EXPECT_NEAR(bg->size().x, std::max(c.minWidth, std::max(topRow, bottomRow)) + 0.5f, 1e-4f) << c.topText << " " << c.minWidth;
        // Each part moves by half of what the other part and the interval take up, which centres
        // the row on 0. With a text of 3 and an icon drawn 0.6 wide, the icon sits at -1.6 and the
        // text at 0.4, so the row runs from -1.9 to 1.9.
        if (c.topIcon && c.topText > 0) {
            EXPECT_NEAR(topIcon->transform()->localPosition().x, -(0.2f + c.topText) * 0.5f, 1e-4f);
            EXPECT_NEAR(top->transform()->localPosition().x, (0.2f + ti) * 0.5f, 1e-4f);
        }
        // An icon alone in its row stays at 0, so neither the interval nor the empty text may
        // shift it.
        if (c.bottomIcon && c.bottomText == 0) {
            EXPECT_NEAR(bottomIcon->transform()->localPosition().x, 0.0f, 1e-4f);
        }
    }
}

TEST_F(NamePlates, WidgetsPinToTheBackgroundsCornersAndStretch) {
    struct Case {
        // x and z are the expected pin point before the offsets. They are half of the 4 by 2
        // background passed below, so the edges lie at -2 and 2 across and at -1 and 1 in depth.
        WidgetAdpativeType type;
        float x, z;
    };
    const Case cases[] = {{WidgetAdpativeType::LeftTop, -2, 1},    {WidgetAdpativeType::LeftBottom, -2, -1},
                          {WidgetAdpativeType::MidTop, 0, 1},      {WidgetAdpativeType::MidCenter, 0, 0},
                          {WidgetAdpativeType::MidBottm, 0, -1},   {WidgetAdpativeType::RightTop, 2, 1},
                          {WidgetAdpativeType::RightBottom, 2, -1}};
    for (const auto& c : cases) {
        auto* sprite = Sprite(Plate(), 1, 1);
        // The start values of 9 must be overwritten on x and z, while the height 0.3 must survive
        // the placement.
        sprite->transform()->set_localPosition(Vector3(9, 0.3f, 9));
        auto* widget = sprite->gameObject()->AddComponent<MapAutoAdpativeWidget>();
        widget->m_type = c.type;
        widget->m_horizontalOffset = 0.1f;
        widget->m_verticalOffset = -0.1f;
        widget->m_stretchHorizontal = true;
        widget->OnBgAdaptiveFinished(Vector2(4, 2));
        // The offsets are added as they are and not mirrored per side: LeftTop ends at x -1.9 and
        // z 0.9, RightBottom at x 2.1 and z -1.1.
        EXPECT_NEAR(sprite->transform()->localPosition().x, c.x + 0.1f, 1e-5f);
        EXPECT_NEAR(sprite->transform()->localPosition().y, 0.3f, 1e-5f);
        EXPECT_NEAR(sprite->transform()->localPosition().z, c.z - 0.1f, 1e-5f);
        EXPECT_EQ(sprite->size(), Vector2(0, 1));  // multiplier 0 collapses the stretched axis
    }
}

TEST_F(NamePlates, BackgroundFitsItsTextsOnEveryTextChange) {
    auto* root = Plate();
    auto* bg = Sprite(root, 1, 1);
    auto* fit = root->AddComponent<MapAutoAdpativeBgByTexts>();
    fit->m_adaptiveBg = bg;
    fit->m_paddingLeft = fit->m_paddingRight = 0.25f;
    // With vertical fitting off the height has to stay at the sprite's own 1, whatever the text
    // does.
    fit->m_adaptVertical = false;
    std::vector<Vector2> sizes;
    fit->OnBgAdaptiveFinished.Add([&](Vector2 s) { sizes.push_back(s); });
    auto* text = Text(root, 2, "");
    fit->m_referenceTexts.push_back(text);
    // The text is already in the reference list and the handler attached, so this change alone
    // must cause the refit and the report.
    text->set_text("Longer name");
    ASSERT_FALSE(sizes.empty());
    // The fit follows the rendered width, not the preferred width of 2 set above. The two paddings
    // of 0.25 add the 0.5.
    EXPECT_NEAR(sizes.back().x, text->renderedWidth() + 0.5f, 1e-4f);
    EXPECT_NEAR(sizes.back().y, 1.0f, 1e-4f);
}

TEST_F(NamePlates, OneRowPlateInTiledModeKeepsItsSizeButPlacesTheCornerAndReports) {
    auto* root = Plate();
    auto* plate = root->AddComponent<MapNameAutoAdaptive>();
    auto* bg = Sprite(root, 3, 1);
    bg->set_renderMode(CV::SpriteAdvancedRenderer::RenderMode::Tiled);
    auto* corner = Track(engine::GameObject::Create("Corner"));
    auto* text = Text(root, 2, "");
    plate->text = text;
    plate->rendererBg = bg;
    plate->m_RigthBottomNode = corner;
    plate->m_RightBottomIconMargin = {0.1f, 0.2f};
    // Switching off and on runs the enabling step again, now that the text, background and corner
    // are assigned. They were still unset when the component was added.
    plate->set_enabled(false);
    plate->set_enabled(true);
    std::vector<engine::text::TextMesh*> reported;
    // The delegate is kept in a variable because Remove needs the same one. The list is static and
    // outlives this test, while the lambda refers to a local vector, so it must not stay
    // registered.
    auto handler = engine::Delegate<void(engine::text::TextMesh*)>([&](engine::text::TextMesh* t) { reported.push_back(t); });
    MapNameLister::LayoutCompleteLister().Add(handler);
    text->set_text("Name");
    MapNameLister::LayoutCompleteLister().Remove(handler);
    EXPECT_EQ(bg->size(), Vector2(3, 1));
    // The corner sits at half the background size plus the margin: 3 / 2 + 0.1 = 1.6 across, and
    // -1 / 2 + 0.2 = -0.3 in depth.
    EXPECT_NEAR(corner->transform()->localPosition().x, 1.6f, 1e-5f);
    EXPECT_NEAR(corner->transform()->localPosition().z, 0.2f - 0.5f, 1e-5f);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), text);
}

}  // namespace

namespace {

TEST_F(NamePlates, SignatureScrollsFromFifteenUtf16UnitsAndRecentresWhenShortAgain) {
    auto* go = Track(engine::GameObject::Create("Signature"));
    // The object stays inactive while its fields are filled in, so the component first becomes
    // active with its line and text in place.
    go->SetActive(false);
    auto* line = go->AddComponent<engine::ui::RectTransform>();
    line->set_localPosition(Vector3(1, 2, 3));
    line->set_sizeDelta(Vector2(100, 20));
    auto* text = go->AddComponent<engine::text::TextMeshUI>();
    auto* scroll = go->AddComponent<CV::LandMap::MapSignatureScroll>();
    scroll->m_signature = line;
    scroll->m_txtSignature = text;
    // The counter is static, so only the change against this starting value is checked.
    const int before = CV::LandMap::MapSignatureScroll::ReferenceCount();
    go->SetActive(true);
    EXPECT_EQ(CV::LandMap::MapSignatureScroll::ReferenceCount(), before + 1);

    struct Case {
        std::string text;
        bool scrolls;
    };
    // The emoji text has 13 code points, 19 bytes and 15 units, so only a count of UTF-16 units
    // puts it exactly on the limit. Its literal is split because the hex escape would otherwise
    // swallow the letters a to f that follow.
    const Case cases[] = {{"abcdefghijklmn", false},                      // 14 units
                          {"abcdefghijklmno", true},                      // 15 units
                          {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "abcdefghijk", true},  // 2 emoji = 4 units + 11
                          {"\xE4\xBD\xA0\xE5\xA5\xBD", false}};           // 2 units in 6 bytes
    for (const auto& c : cases) {
        scroll->SetSignature(c.text);
        EXPECT_EQ(scroll->Scrolling(), c.scrolls) << c.text;
        // The same component runs through all the cases, so this also shows that a new text puts a
        // line that had scrolled away back at its start.
        EXPECT_EQ(line->localPosition(), Vector3(1, 2, 3)) << c.text;
        if (c.scrolls) {
            Step(60);
            EXPECT_LT(line->localPosition().x, 1.0f);
        }
    }
    // Immediate destruction is needed because the counter is read on the next line, with no frame
    // in between.
    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(CV::LandMap::MapSignatureScroll::ReferenceCount(), before);
}

}  // namespace

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "worldmap/Worldmap_lua.h"

namespace {

TEST_F(NamePlates, ScriptsSetPaddingsRefreshAndHearTheFinishedSize) {
    // The registration has to come before ApplyAll, which puts the registered bindings into this
    // environment.
    CV::RegisterWorldmapLua();
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    auto* root = Plate();
    auto* fit = root->AddComponent<CV::LandMap::MapAutoAdpativeBgByTexts>();
    // No texts are referenced, so the finished size comes from the paddings alone: 0.5 wide and
    // 0.25 high.
    fit->m_adaptiveBg = Sprite(root, 1, 1);
    env.Global().Set("fit", fit);
    auto out = env.DoString(R"(
        local got
        fit.PaddingLeft = 0.5
        fit.PaddingTop = 0.25
        fit.OnBgAdaptiveFinished:Add(function(size) got = size end)
        fit:Refresh()
        return string.format("%.2f %.2f %.2f", fit.PaddingLeft, got.x, got.y)
    )", "probe");
    EXPECT_EQ(out[0].As<std::string>(), "0.50 0.50 0.25");
}

}  // namespace
