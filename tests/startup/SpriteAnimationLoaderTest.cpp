// The sprite animation loader's hand-over to the object's sprite player.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "startup/loaders/SpriteAnimationLoader.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using Animations::SpriteAnimation;
using Animations::SpriteAnimationClip;

// Calls the completion hook as a finished load would.
class HandOverLoader : public SpriteAnimationLoader {
public:
    void Complete(SpriteAnimationClip* clip) { OnComplete(clip); }
    void Unloaded() { OnUnloaded(); }
};

// Drives the loader's completion and unload hooks directly, so no real load is needed to see what
// reaches the animation and the renderer.
TEST(SpriteAnimationLoaderTest, LoadedClipIsAddedOncePlayedAndClearedOnUnload) {
    testing_support::TestPlayer player;
    auto* texture = engine::Object::Create<engine::render::Texture2D>(8, 8);
    auto* sprite = engine::render::Sprite::Create(texture, engine::Rect(0, 0, 8, 8));
    auto* clip = engine::Object::Create<SpriteAnimationClip>();
    clip->set_name("flag");
    // One 0.1 second frame is enough, since the renderer then has a single sprite it can show
    // while the clip plays.
    clip->set_Assets({{engine::ObjRef(sprite), 0.1f}});
    engine::GameObject* go = engine::GameObject::Create("Flag");
    auto* renderer = go->AddComponent<engine::render::SpriteRenderer>();
    auto* animation = go->AddComponent<SpriteAnimation>();
    animation->set_CullingType(Animations::CustomAnimationCullingType::AlwaysAnimate);
    auto* loader = go->AddComponent<HandOverLoader>();
    EXPECT_EQ(loader->Animation(), animation);
    loader->Complete(clip);
    // The second completion with the same clip stands for a repeated load: the list must stay at
    // one entry and playback must go on.
    loader->Complete(clip);
    EXPECT_EQ(animation->Clips().size(), 1u) << "a clip in the list is not added twice";
    EXPECT_TRUE(animation->IsPlaying("flag"));
    EXPECT_EQ(renderer->sprite(), sprite);
    loader->Unloaded();
    EXPECT_FALSE(animation->Playing());
    EXPECT_EQ(renderer->sprite(), nullptr);
    EXPECT_EQ(animation->GetClip("flag"), nullptr) << "the name is forgotten";
    // With play on load switched off, the clip handed over again must leave the animation idle.
    loader->set_PlayOnLoaded(false);
    animation->OnAfterDeserialize();
    loader->Complete(clip);
    EXPECT_FALSE(animation->Playing());
    engine::Object::DestroyImmediate(go);
    // The game object that uses these goes first, then the clip before its sprite and the sprite
    // before its texture, so nothing is destroyed while its user remains.
    for (engine::Object* o : std::initializer_list<engine::Object*>{clip, sprite, texture}) engine::Object::DestroyImmediate(o);
}

}  // namespace
}  // namespace CV
