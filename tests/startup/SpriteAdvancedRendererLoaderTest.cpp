/*
 * Drives a sprite loader beside a renderer with atlases built in memory and checks the renderer
 * after each name set, so lookup order, native size, fallback and log text show in one run.
 */
#include "render/WorldRenderSupport.h"
#include "startup/loaders/SpriteAdvancedRendererLoader.h"
#include "support/LogCapture.h"

namespace world_render_test {
namespace {

class SpriteAdvancedRendererLoaderTest : public WorldFixture {
protected:
    Corvane::TexturePacker::SpriteAtlas* MakeAtlas(const std::vector<std::pair<std::string, Vector2>>& sprites) {
        // Own() takes the atlas on creation, and the sprites keep the order of the given list.
        auto* atlas = Own(Object::Create<Corvane::TexturePacker::SpriteAtlas>());
        std::vector<Sprite*> list;
        for (const auto& [name, size] : sprites) {
            Sprite* s = MakeSprite(size.x, size.y);
            s->set_name(name);
            list.push_back(s);
        }
        atlas->SetSprites(list);
        return atlas;
    }
    testing_support::LogCapture log;
};

TEST_F(SpriteAdvancedRendererLoaderTest, SetsByNameWithNativeSizeAndDefault) {
    auto* r = MakeRenderer<CV::SpriteAdvancedRenderer>("Plate");
    auto* loader = r->gameObject()->AddComponent<UIExtension::SpriteAdvancedRendererLoader>();
    auto* flags = MakeAtlas({{"flag", {40, 20}}});
    auto* icons = MakeAtlas({{"flag", {8, 8}}, {"star", {30, 10}}});
    Sprite* fallback = MakeSprite(4, 4);
    loader->set_defaultSprite(fallback);
    // The null entry comes first and "flag" is in both atlases, so the lookup must pass over the
    // gap, log it under the object's name, and take the 40x20 "flag" from the earlier atlas.
    loader->set_spriteAtlases({nullptr, flags, icons});
    loader->set_nativeSize(true);

    loader->SetSprite("star");
    EXPECT_EQ(r->sprite(), icons->GetSprite("star"));
    EXPECT_EQ(r->size(), Vector2(30, 10));
    EXPECT_TRUE(log.Contains("SpriteAdvancedRendererLoader: SpriteAtlas[Plate] is null."));
    loader->SetSprite("flag");
    EXPECT_EQ(r->sprite(), flags->GetSprite("flag"));
    loader->SetSprite("moon");
    EXPECT_TRUE(log.Contains("Can't find sprite: [moon]"));
    EXPECT_EQ(r->sprite(), fallback);
    // A new default replaces the old one where it shows.
    Sprite* other = MakeSprite(6, 6);
    // The missing "moon" left the fallback showing, which is the state this replacement needs.
    loader->set_defaultSprite(other);
    EXPECT_EQ(r->sprite(), other);
}

}  // namespace
}  // namespace world_render_test
