#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "support/TestPlayer.h"

namespace engine::text {
namespace {

class TextMeshTest : public ::testing::Test {
protected:
    TextMeshTest() { TextMesh::textChanged().Add(handler); }
    ~TextMeshTest() override { TextMesh::textChanged().Remove(handler); }

    testing_support::TestPlayer player;
    std::vector<TextMesh*> changed;
    Event<TextMesh*>::Handler handler{[this](TextMesh* t) { changed.push_back(t); }};
    TextMesh* mesh = GameObject::Create("Plate")->AddComponent<TextMesh>();
};

TEST_F(TextMeshTest, TextChangedIsRaisedOncePerChange) {
    mesh->set_fontSize(20);
    mesh->set_text("hello");
    mesh->set_text("hello");
    mesh->set_color(Color::red);
    mesh->set_alignment(TextAnchor::UpperLeft);
    EXPECT_EQ(changed, (std::vector<TextMesh*>{mesh, mesh, mesh})) << "size, text and alignment; colour moves nothing";
    changed.clear();
    mesh->set_enabled(false);
    mesh->set_text("a");
    mesh->set_text("ab");
    EXPECT_TRUE(changed.empty());
    mesh->set_enabled(true);
    EXPECT_EQ(changed, std::vector<TextMesh*>{mesh}) << "changes while disabled are reported once on enabling";
    mesh->set_enabled(false);
    mesh->set_enabled(true);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(TextMeshTest, MeasuresFollowTheLayout) {
    mesh->set_fontSize(10);
    mesh->set_rectSize({22, 100});
    mesh->set_text("abcd efgh");
    EXPECT_FLOAT_EQ(mesh->preferredWidth(), 45);
    EXPECT_FLOAT_EQ(mesh->preferredHeight(), 24) << "wrapped into two lines";
    EXPECT_FLOAT_EQ(mesh->renderedWidth(), 20);
    EXPECT_FLOAT_EQ(mesh->renderedHeight(), 24);
    EXPECT_EQ(mesh->vertices().size(), 8u * 4u);
    mesh->set_enableWordWrapping(false);
    EXPECT_FLOAT_EQ(mesh->renderedWidth(), 45);
    EXPECT_FLOAT_EQ(mesh->renderedHeight(), 12);
    mesh->set_text("");
    EXPECT_FLOAT_EQ(mesh->preferredWidth(), 0);
    EXPECT_FLOAT_EQ(mesh->preferredHeight(), 0);
}

TEST_F(TextMeshTest, MaterialAndSpriteAsset) {
    EXPECT_EQ(mesh->fontSharedMaterial(), mesh->font()->material()) << "the font's material until one is set";
    auto* own = Object::Create<render::Material>();
    mesh->set_fontSharedMaterial(own);
    EXPECT_EQ(mesh->fontSharedMaterial(), own);

    auto* asset = Object::Create<SpriteAsset>();
    asset->sprites().push_back({"smile", Rect(0, 0, 0.5f, 0.5f)});
    TextMesh::set_defaultSpriteAsset(asset);
    auto* second = GameObject::Create("Signature")->AddComponent<TextMesh>();
    EXPECT_EQ(second->spriteAsset(), asset) << "new texts take the default asset";
    SpriteAsset* copy = asset->Clone();
    EXPECT_EQ(copy->IndexOf("smile"), 0);
    EXPECT_EQ(copy->IndexOf("frown"), -1);
    second->set_fontSize(10);
    second->set_text("a<sprite name=smile>b");
    EXPECT_FLOAT_EQ(second->preferredWidth(), 5 + 10 + 5) << "an inline sprite is one size wide";
    TextMesh::set_defaultSpriteAsset(nullptr);
    Object::DestroyImmediate(copy);
    Object::DestroyImmediate(asset);
    Object::DestroyImmediate(own);
}

}  // namespace
}  // namespace engine::text
