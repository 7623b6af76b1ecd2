// The plain 3D text builds its glyph mesh through the generator into its object's filter,
// follows its text, colour, size and font, and measures in the object's units.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/text/Text3D.h"
#include "support/TestPlayer.h"

namespace engine::text {
namespace {

TEST(Text3DTest, GlyphMeshFollowsTheTextAndMeasures) {
    testing_support::TestPlayer player;
    Font* font = Object::Create<Font>("Fixed", false, 20);  // 10 units a character
    GameObject* go = GameObject::Create("Sign");
    auto* renderer = go->AddComponent<render::MeshRenderer>();
    auto* text = go->AddComponent<Text3D>();
    EXPECT_EQ(text->mesh()->vertexCount(), 0) << "no font, nothing drawn";
    EXPECT_FLOAT_EQ(text->preferredWidth(), 0);
    text->set_font(font);
    text->set_text("ab");
    text->set_color(Color::red);
    // mesh() already holds the new text, font and colour here although no frame has run since the
    // setters. The pointer is kept because the later text change must refill this same mesh.
    render::Mesh* mesh = text->mesh();
    EXPECT_EQ(go->GetComponent<render::MeshFilter>()->sharedMesh(), mesh);
    EXPECT_EQ(renderer->drawMesh(), mesh);
    EXPECT_EQ(renderer->sharedMaterial(), font->material());
    ASSERT_EQ(mesh->vertexCount(), 8) << "two quads, no end cursor";
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_FLOAT_EQ(mesh->vertices()[0].x, 0) << "laid out from the origin";
    EXPECT_FLOAT_EQ(mesh->vertices()[4].x, 10);
    EXPECT_LE(mesh->vertices()[1].y, 0) << "and downwards";
    EXPECT_EQ(mesh->colors32()[0], Color32(Color::red));
    EXPECT_FLOAT_EQ(text->preferredWidth(), 20);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24);

    text->set_characterSize(0.5f);
    EXPECT_FLOAT_EQ(text->mesh()->vertices()[4].x, 5) << "the character size scales the glyphs";
    EXPECT_FLOAT_EQ(text->preferredWidth(), 10);
    // Four glyphs make 16 vertices, as the line break draws nothing. Two lines of 24 at character
    // size 0.5 come back to a height of 24.
    text->set_text("abc\nd");
    player.Step();  // the frame brings the mesh up to date
    EXPECT_EQ(mesh->vertexCount(), 16);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24);
    // NaN is stored as 0, so it cannot reach the vertices or the measures.
    text->set_characterSize(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(text->characterSize(), 0);

    // The reference is taken while the mesh is alive, so that it can tell afterwards whether the
    // mesh was destroyed along with the object.
    const ObjRef<render::Mesh> held(mesh);
    Object::DestroyImmediate(go);
    player.Step();
    EXPECT_FALSE(held) << "the text's mesh goes with it";
    Object::DestroyImmediate(font);
}

}  // namespace
}  // namespace engine::text
