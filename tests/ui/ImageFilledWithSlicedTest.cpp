/*
 * Builds a filled bar from a bordered sprite, lets one frame generate its mesh, and checks that
 * ImageFilledWithSliced keeps the nine-slice grid while cutting it at the fill amount. MakeBar
 * does the setup for the tests and returns the image whose mesh they read. A table gives the
 * expected edge and sprite coordinate along the fill axis; the other tests take a rect without
 * width and a radial fill. The table's numbers hold for a 100 by 40 rect and the borders set in
 * MakeBar, so they have to change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestPlayer.h"
#include "ui/mesh/ImageFilledWithSliced.h"

namespace {

using namespace engine;
using namespace engine::ui;
using CV::UISystem::ImageFilledWithSliced;

class ImageFilledWithSlicedTest : public ::testing::Test {
protected:
    ImageFilledWithSlicedTest() { Screen::SetResolution(800, 600); }
    // The body runs while m_Player still exists. MakeBar lists the sprite before its texture, so
    // the sprite goes first. The resolution is global, so the usual portrait size is put back for
    // other tests.
    ~ImageFilledWithSlicedTest() override {
        for (Object* o : m_Owned) Object::DestroyImmediate(o);
        Screen::SetResolution(1080, 1920);
    }

    // A 64 x 32 texture holding the 32 x 16 sprite at (16, 8), borders 4, 2, 8, 6.
    Image* MakeBar(Vector2 size, Image::FillMethod method, int origin, float amount) {
        auto* tex = Object::Create<render::Texture2D>(64, 32);
        // The left border of 4 ends at u (16 + 4) / 64 = 0.3125 and the right one of 8 begins at
        // (48 - 8) / 64 = 0.625, the inner column values of the table below.
        render::Sprite* sprite = render::Sprite::Create(tex, {16, 8, 32, 16}, {0.5f, 0.5f}, 100, {4, 2, 8, 6});
        m_Owned.push_back(sprite);
        m_Owned.push_back(tex);
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create<RectTransform>("Bar");
        go->transform()->SetParent(canvas->transform(), false);
        dynamic_cast<RectTransform*>(go->transform())->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, {0.5f, 0.5f});
        auto* image = go->AddComponent<Image>();
        image->set_sprite(sprite);
        image->set_type(Image::Type::Filled);
        image->set_fillMethod(method);
        image->set_fillOrigin(origin);
        image->set_fillAmount(amount);
        go->AddComponent<ImageFilledWithSliced>();
        m_Player.Step(1);
        return image;
    }

    std::vector<Object*> m_Owned;
    testing_support::TestPlayer m_Player{1.0 / 60};
};

struct FillCase {
    Image::FillMethod method;
    int origin;
    float f;
    // With four vertices per quad, 26 belongs to quad 6 and gives the right end, 9 to quad 2 and
    // gives the top, and 0 to quad 0 and gives the left or bottom end.
    std::size_t vertex;  // the grid corner that lands on the fill edge
    float edge, uv;
};

// Columns -50, -46, 42, 50 onto u 0.25, 0.3125, 0.625, 0.75; rows -20, -18, 14, 20 onto
// v 0.25, 0.3125, 0.5625, 0.75 (rect 100 x 40).
const FillCase kCases[] = {
    {Image::FillMethod::Horizontal, 0, 0.02f, 26, -48, 0.28125f},  // near border
    {Image::FillMethod::Horizontal, 0, 0.04f, 26, -46, 0.3125f},   // exactly at it
    {Image::FillMethod::Horizontal, 0, 0.5f, 26, 0, 0.3125f + 0.3125f * 46 / 88},
    {Image::FillMethod::Horizontal, 0, 0.96f, 26, 46, 0.6875f},  // far border
    {Image::FillMethod::Horizontal, 0, 1, 26, 50, 0.75f},
    {Image::FillMethod::Horizontal, 0, 0, 26, -50, 0.25f},
    {Image::FillMethod::Horizontal, 1, 0.02f, 0, 48, 0.71875f},
    {Image::FillMethod::Horizontal, 1, 0.08f, 0, 42, 0.625f},
    {Image::FillMethod::Horizontal, 1, 0.5f, 0, 0, 0.3125f + 0.3125f * 46 / 88},
    {Image::FillMethod::Horizontal, 1, 0.98f, 0, -48, 0.28125f},
    {Image::FillMethod::Horizontal, 1, 1, 0, -50, 0.25f},
    {Image::FillMethod::Vertical, 0, 0.025f, 9, -19, 0.28125f},
    {Image::FillMethod::Vertical, 0, 0.5f, 9, 0, 0.3125f + 0.25f * 18 / 32},
    {Image::FillMethod::Vertical, 0, 0.975f, 9, 19, 0.71875f},
    {Image::FillMethod::Vertical, 1, 0.025f, 0, 19, 0.71875f},
    {Image::FillMethod::Vertical, 1, 0.15f, 0, 14, 0.5625f},
    {Image::FillMethod::Vertical, 1, 0.975f, 0, -19, 0.28125f},  // inside the bottom border
    {Image::FillMethod::Vertical, 1, 1, 0, -20, 0.25f},
};

TEST_F(ImageFilledWithSlicedTest, TheFillEdgeSamplesTheSpriteWhereTheSlicedGridPutsIt) {
    for (const FillCase& c : kCases) {
        // For the first row the edge is -50 + 0.02 * 100 = -48, halfway through the left border,
        // so u is halfway between 0.25 and 0.3125, which is 0.28125.
        Image* bar = MakeBar({100, 40}, c.method, c.origin, c.f);
        const auto& v = bar->mesh().vertices;
        // Nine quads of four vertices stay even at a fill of 0, where they collapse. The assertion
        // also guards the indexing below.
        ASSERT_EQ(v.size(), 36u);
        ASSERT_EQ(bar->mesh().indices.size(), 54u);
        const bool h = c.method == Image::FillMethod::Horizontal;
        const float pos = h ? v[c.vertex].position.x : v[c.vertex].position.y;
        const float uv = h ? v[c.vertex].uv0.x : v[c.vertex].uv0.y;
        EXPECT_NEAR(pos, c.edge, 1e-4) << (h ? "h" : "v") << c.origin << " f=" << c.f;
        EXPECT_NEAR(uv, c.uv, 1e-6) << (h ? "h" : "v") << c.origin << " f=" << c.f;
    }
}

TEST_F(ImageFilledWithSlicedTest, ARectWithoutWidthCollapsesWithoutNaN) {
    // A width of 0 is less than the 12 the side borders need, and dividing by it would give NaN or
    // infinity.
    Image* bar = MakeBar({0, 40}, Image::FillMethod::Horizontal, 0, 0.5f);
    ASSERT_EQ(bar->mesh().vertices.size(), 36u);
    for (const UIVertex& v : bar->mesh().vertices) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        EXPECT_TRUE(std::isfinite(v.uv0.x) && std::isfinite(v.uv0.y));
    }
}

TEST_F(ImageFilledWithSlicedTest, RadialFillKeepsTheImagesOwnMesh) {
    Image* bar = MakeBar({100, 40}, Image::FillMethod::Radial90, 0, 0.5f);
    // The sliced grid would have 36 vertices, so another count shows that it was not applied.
    EXPECT_NE(bar->mesh().vertices.size(), 36u);
}

}  // namespace
