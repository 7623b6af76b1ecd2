// The typed loaders, atlases and template asset fields over bundles written in the test;
// frames are stepped by hand.
#include "AssetTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/content/Bundle.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/Table.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/video/Video.h"
#include "startup/loaders/AtlasLoaders.h"
#include "startup/loaders/LoaderTypes.h"
#include "startup/loaders/Loaders.h"

namespace {

using namespace startup_testing;
using Corvane::Addressable::AssetKey;
using Corvane::TexturePacker::SpriteAtlas;
using engine::GameObject;
using engine::render::Sprite;
using engine::render::Texture2D;

// Both arguments are pasted in unescaped: texture is the key of another bundle entry, and sprites
// must already be a JSON array.
std::string Atlas(const std::string& texture, const std::string& sprites) {
    return R"({"tag": "ui", "texture": ")" + texture + R"(", "sprites": )" + sprites + "}";
}

class LoaderTest : public AssetBundleFixture {
protected:
    // The types are registered before any test adds components or parses a template that names
    // them by their "$type" text.
    LoaderTest() {
        engine::ui::RegisterUiComponentTypes();
        Corvane::Addressable::RegisterLoaderTypes();
        // Two entries are meant to fail: "outside" asks for x from 100 to 164 on a sheet 128 wide,
        // and "noise" holds plain text where a wave is expected. "icons" names sword twice, at
        // 32x32 and at 16x16, to test how duplicates are handled. The atlases hold no pixels of
        // their own and refer to "sheet" by key.
        AddBundle("art", {
            {"icon", "sprite", FakePng(64, 32)},
            {"other", "sprite", FakePng(16, 16)},
            {"tex", "texture", FakePng(40, 20)},
            {"sheet", "texture", FakePng(128, 64)},
            {"icons", "spriteatlas", Atlas("sheet", R"([{"name": "sword", "rect": [0, 0, 32, 32]}, {"name": "shield", "rect": [32, 0, 32, 32], "pivot": [0, 1]},
                                                      {"name": "sword", "rect": [64, 0, 16, 16]}])")},
            {"more", "spriteatlas", Atlas("sheet", R"([{"name": "bow", "rect": [0, 32, 16, 16]}])")},
            {"outside", "spriteatlas", Atlas("sheet", R"([{"name": "big", "rect": [100, 0, 64, 64]}])")},
            {"clip", "audioclip", Wav(0.5)},
            {"noise", "audioclip", "not a wave at all"},
            {"mixer", "audiomixer", R"({"exposedParameters": [{"name": "MusicVolume", "value": 0}],
                                        "groups": {"name": "Master", "children": [{"name": "Music"}, {"name": "Sounds"}]}})"},
            {"intro", "videoclip", R"({"length": 12.5, "width": 640, "height": 360})"},
        });
    }

    // The caller destroys the returned object itself, usually before checking that its references
    // have dropped to zero.
    GameObject* Ui(const char* name = "Widget") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::ui::RectTransform>();
        return go;
    }
    // Returning "none" for an empty image lets tests compare plain strings without a null check,
    // as long as no sprite has that name.
    static std::string Shown(engine::ui::Image* image) { return image->sprite() ? image->sprite()->name() : "none"; }
};

// --- entry readers ------------------------------------------------------------------------

TEST_F(LoaderTest, EntriesBecomeTheirRuntimeObjects) {
    // Loads without asking for a type and steps frames until the handle is done, whether it
    // succeeded or failed. The result of Frames is not checked here, so the assertions after each
    // call must catch a load that never finishes. The caller releases the handle.
    auto load = [&](const std::string& key) {
        auto h = engine::content::Content::LoadAsset(key, engine::content::ResourceType::Any());
        Frames([&] { return h.IsDone(); });
        return h;
    };
    auto tex = load("tex");
    // The raw pointer is taken from the handle's result, so the handle is kept until the last use
    // of the object; the same holds for the atlas, clip and video below.
    auto* texture = engine::content::AssetObject<Texture2D>(tex.Convert<engine::content::ContentObjectPtr>().Result().get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 40);
    EXPECT_EQ(texture->height(), 20);

    auto atlas = load("icons");
    auto* a = engine::content::AssetObject<SpriteAtlas>(atlas.Convert<engine::content::ContentObjectPtr>().Result().get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "ui");
    // The count includes the duplicate. Index 2 is the second sword, still reachable by position,
    // though GetSprite returns index 0 for that name and CanBindTo rejects it. Index 3 is one past
    // the end and gives null.
    EXPECT_EQ(a->spriteCount(), 3);
    // The first of two sprites with one name is kept, and the second is warned about.
    EXPECT_EQ(a->GetSprite("sword"), (*a)[0]);
    EXPECT_TRUE(a->CanBindTo((*a)[0]));
    EXPECT_FALSE(a->CanBindTo((*a)[2]));
    EXPECT_EQ((*a)[3], nullptr);
    EXPECT_TRUE(m_Player.log().Contains("SpriteAtlas icons: duplicate sprite name sword"));
    EXPECT_EQ(a->GetSprite("shield")->pivot(), engine::Vector2(0, 1));
    // The width of 128 is that of "sheet", which shows that the atlas resolved its texture key
    // while loading.
    EXPECT_EQ(a->GetSprite("shield")->texture()->width(), 128);

    auto clip = load("clip");
    auto* c = engine::content::AssetObject<engine::audio::AudioClip>(clip.Convert<engine::content::ContentObjectPtr>().Result().get());
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->length(), 0.5f);
    EXPECT_EQ(c->frequency(), 8000);

    auto video = load("intro");
    auto* v = engine::content::AssetObject<engine::video::VideoClip>(video.Convert<engine::content::ContentObjectPtr>().Result().get());
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(v->length(), 12.5);

    // Refused entries fail their load with a reason naming them.
    for (const char* refused : {"outside", "noise"}) {
        auto h = load(refused);
        EXPECT_EQ(h.Status(), engine::content::AsyncOperationStatus::Failed) << refused;
        // The key is searched for with its quotes, so the reason must quote the entry and not
        // merely contain the same letters. The whole exception chain is searched because the key
        // may appear in an inner exception.
        EXPECT_NE(engine::content::ExceptionChain(h.OperationException()).find(std::string("'") + refused + "'"), std::string::npos)
            << engine::content::ExceptionChain(h.OperationException());
        // A failed load still gives a handle that has to be released.
        h.Release();
    }
    tex.Release();
    atlas.Release();
    clip.Release();
    video.Release();
}

TEST_F(LoaderTest, SpriteSettingsPlaceTheSprite) {
    // This test builds its own bundle in memory and calls ReadAsset directly, so no frames are
    // stepped and the error text can be checked at once.
    engine::content::BundleWriter writer("placed");
    std::string error;
    ASSERT_TRUE(writer.Add("cut", "sprite", std::string_view(FakePng(100, 50)), error));
    // SetNumbers takes no entry name and applies to the entry added last. These four calls must
    // therefore stay between the two Add calls, or the settings would land on "wide".
    ASSERT_TRUE(writer.SetNumbers("rect", {10, 5, 40, 20}, error));
    ASSERT_TRUE(writer.SetNumbers("pivot", {0, 0}, error));
    ASSERT_TRUE(writer.SetNumbers("border", {1, 2, 3, 4}, error));
    ASSERT_TRUE(writer.SetNumbers("pixelsPerUnit", {50}, error));
    ASSERT_TRUE(writer.Add("wide", "sprite", std::string_view(FakePng(10, 10)), error));
    // The rect is 11 wide on a picture 10 wide, one pixel too many. The writer accepts it, and the
    // refusal comes only when the entry is read.
    ASSERT_TRUE(writer.SetNumbers("rect", {0, 0, 11, 10}, error));
    std::vector<std::byte> bytes;
    ASSERT_TRUE(writer.Build(bytes, error)) << error;
    auto bundle = engine::content::Bundle::FromMemory(bytes, "placed", error);
    ASSERT_TRUE(bundle) << error;
    const auto* entry = bundle->Find("cut");
    ASSERT_NE(entry, nullptr);
    auto asset = engine::content::ReadAsset(*entry, bundle->View(*entry), error);
    auto* sprite = engine::content::AssetObject<Sprite>(asset.get());
    ASSERT_NE(sprite, nullptr) << error;
    // The rect is in texture pixels: 10 + 40 = 50 and 5 + 20 = 25, both within the 100x50 picture.
    EXPECT_EQ(sprite->rect(), engine::Rect(10, 5, 40, 20));
    EXPECT_EQ(sprite->pivot(), engine::Vector2(0, 0));
    EXPECT_EQ(sprite->border(), engine::Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 50);
    const auto* wide = bundle->Find("wide");
    // A refused entry gives a null asset and puts the reason in error, which the next line
    // searches for the texture's size.
    EXPECT_EQ(engine::content::ReadAsset(*wide, bundle->View(*wide), error), nullptr);
    EXPECT_NE(error.find("outside the 10x10 texture"), std::string::npos) << error;
}

// --- AssetLoader<T> -----------------------------------------------------------------------

TEST_F(LoaderTest, ImageLoaderFollowsItsKeys) {
    GameObject* go = Ui();
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* loader = go->AddComponent<Corvane::Addressable::ImageLoader>();

    // An empty key shows nothing and loads nothing.
    loader->LoadAsync(AssetKey(std::string()));
    // No frame has been stepped, so an empty key is finished as soon as LoadAsync returns.
    EXPECT_TRUE(loader->isDone());
    EXPECT_FALSE(loader->currentKey());

    // Key B asked for while A loads: A is shown first, then B, and A is released.
    std::vector<std::string> shown;
    loader->LoadAsync(AssetKey(std::string("icon")));
    loader->LoadAsync(AssetKey(std::string("other")));
    // An invalid handle keeps the loop going, since the second load may not have started yet. The
    // cap of 20 frames turns a load that never arrives into a failed comparison instead of an
    // endless loop. Names are recorded only when they change, so each sprite appears once however
    // many frames it stays.
    for (int i = 0; i < 20 && (loader->handle().IsValid() ? Shown(image) != "other" : true); ++i) {
        m_Player.Step();
        if (shown.empty() || shown.back() != Shown(image)) shown.push_back(Shown(image));
    }
    // The image is empty before the first sprite arrives and may be empty between the two, so
    // those entries are dropped and only the order of the sprites is compared.
    std::erase(shown, "none");
    EXPECT_EQ(shown, (std::vector<std::string>{"icon", "other"}));
    // Once B is shown, A must have no holder left and B exactly one, so the switch neither leaks
    // the old sprite nor takes the new one twice.
    EXPECT_EQ(Refs<Sprite>("icon"), 0);
    EXPECT_EQ(Refs<Sprite>("other"), 1);

    // The same key again, given as another text with equal value, does nothing.
    loader->LoadAsync(AssetKey(std::string("other")));
    // Checked without stepping a frame: a fresh load would still be running at this point.
    EXPECT_TRUE(loader->isDone());

    // Disabling releases; enabling loads the same key again.
    loader->set_enabled(false);
    // Disabling clears the image and drops the reference within the call, with no frame needed.
    // Enabling again does need frames, because it starts a real load.
    EXPECT_EQ(Shown(image), "none");
    EXPECT_EQ(Refs<Sprite>("other"), 0);
    loader->set_enabled(true);
    ASSERT_TRUE(Frames([&] { return Shown(image) == "other"; }));
    EXPECT_EQ(Refs<Sprite>("other"), 1);

    // Resizable applies the native size at once.
    loader->set_Resizable(true);
    // The size of 16x16 is that of "other", the sprite now shown, not that of "icon".
    EXPECT_EQ(go->GetComponent<engine::ui::RectTransform>()->sizeDelta(), engine::Vector2(16, 16));
    engine::Object::DestroyImmediate(go);
    // Destroying the game object gives up the loader's last reference, so callers need not unload
    // first.
    EXPECT_EQ(Refs<Sprite>("other"), 0);
}

TEST_F(LoaderTest, LoaderFailuresAndDeaths) {
    // The texture and the sprite made from it are shared by the cases below as defaults. The
    // loaders do not own them, so they survive each case and are destroyed at the end of the test.
    auto* texture = engine::Object::Create<Texture2D>(8, 4);
    Sprite* fallback = Sprite::Create(texture, engine::Rect(0, 0, 8, 4));
    fallback->set_name("fallback");

    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // Each case builds and destroys its own object. A failed ASSERT inside a lambda leaves only
    // that lambda, so the remaining cases still run.
    const std::vector<Case> cases = {
        {"a failed sprite load shows the default sprite",
         [&] {
             GameObject* go = Ui();
             auto* image = go->AddComponent<engine::ui::Image>();
             auto* loader = go->AddComponent<Corvane::Addressable::ImageLoader>();
             loader->set_defaultSprite(fallback);
             loader->LoadAsync(AssetKey(std::string("missing")));
             // A failed load also counts as done, so this wait ends on failure and the outcome has
             // to be checked separately.
             ASSERT_TRUE(Frames([&] { return loader->isDone(); }));
             EXPECT_EQ(image->sprite(), fallback);
             EXPECT_TRUE(m_Player.log().Contains("Widget 上资源加载失败，请检查key或者prefab的设置"));
             engine::Object::DestroyImmediate(go);
         }},
        {"a wrong-typed entry fails and is released",
         [&] {
             GameObject* go = Ui();
             go->AddComponent<engine::ui::Image>();
             auto* loader = go->AddComponent<Corvane::Addressable::ImageLoader>();
             // The key exists but holds a texture, while this loader wants a sprite, so the load
             // fails on the type and not on a missing entry.
             loader->LoadAsync(AssetKey(std::string("tex")));
             ASSERT_TRUE(Frames([&] { return loader->isDone(); }));
             EXPECT_FALSE(loader->handle().IsValid());
             // The count is asked for under the type the entry really has, to show that the failed
             // attempt kept no hold on the texture.
             EXPECT_EQ(Refs<Texture2D>("tex"), 0);
             engine::Object::DestroyImmediate(go);
         }},
        {"a texture loader falling back makes a sprite of its default texture",
         [&] {
             GameObject* go = GameObject::Create("World");
             auto* renderer = go->AddComponent<engine::render::SpriteRenderer>();
             auto* loader = go->AddComponent<Corvane::Addressable::SpriteRendererTextureLoader>();
             loader->set_defaultTex(texture);
             loader->LoadAsync(AssetKey(std::string("missing")));
             ASSERT_TRUE(Frames([&] { return loader->isDone(); }));
             ASSERT_NE(renderer->sprite(), nullptr);
             EXPECT_EQ(renderer->sprite()->texture(), texture);
             // The made sprite covers the whole 8x4 texture and has its pivot in the centre.
             EXPECT_EQ(renderer->sprite()->rect(), engine::Rect(0, 0, 8, 4));
             EXPECT_EQ(renderer->sprite()->pivot(), engine::Vector2(0.5f, 0.5f));
             // A real texture replaces the made sprite.
             loader->LoadAsync(AssetKey(std::string("tex")));
             // The fallback sprite is already set, so waiting for a non-null sprite would end at
             // once. The wait looks for a different texture instead.
             ASSERT_TRUE(Frames([&] { return renderer->sprite() && renderer->sprite()->texture() != texture; }));
             EXPECT_EQ(renderer->sprite()->rect(), engine::Rect(0, 0, 40, 20));
             engine::Object::DestroyImmediate(go);
             EXPECT_EQ(Refs<Texture2D>("tex"), 0);
         }},
        {"a loader destroyed mid-load releases what arrives",
         [&] {
             GameObject* go = Ui();
             go->AddComponent<engine::ui::Image>();
             auto* loader = go->AddComponent<Corvane::Addressable::ImageLoader>();
             loader->LoadAsync(AssetKey(std::string("icon")));
             // No frame runs between the request and this call, so the load is still pending when
             // destruction is asked for. The five steps below let both finish, and neither go nor
             // loader may be used after them.
             engine::Object::Destroy(go);
             m_Player.Step(5);
             EXPECT_EQ(Refs<Sprite>("icon"), 0);
         }},
        {"a reference key loads by its runtime key and compares by value",
         [&] {
             GameObject* go = GameObject::Create("World");
             auto* renderer = go->AddComponent<engine::render::SpriteRenderer>();
             auto* loader = go->AddComponent<Corvane::Addressable::SpriteRendererLoader>();
             loader->LoadAsync(AssetKey(engine::content::AssetReference("icon")));
             ASSERT_TRUE(Frames([&] { return renderer->sprite() != nullptr; }));
             // This is a second AssetReference object with the same text. It is treated as the
             // same key: the loader stays done and the count stays at 1 instead of rising to 2.
             loader->LoadAsync(AssetKey(engine::content::AssetReference("icon")));
             EXPECT_TRUE(loader->isDone());
             EXPECT_EQ(Refs<Sprite>("icon"), 1);
             // An empty runtime key unloads.
             loader->LoadAsync(AssetKey(engine::content::AssetReference()));
             // Unloading takes effect inside the call, so the sprite and its count are checked
             // without stepping.
             EXPECT_EQ(renderer->sprite(), nullptr);
             EXPECT_EQ(Refs<Sprite>("icon"), 0);
             engine::Object::DestroyImmediate(go);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
    // The sprite goes before the texture it was made from.
    engine::Object::DestroyImmediate(fallback);
    engine::Object::DestroyImmediate(texture);
}

TEST_F(LoaderTest, ImageLoaderClearsTheMeshWhileEmpty) {
    GameObject* go = Ui();
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* loader = go->AddComponent<Corvane::Addressable::ImageLoader>();
    // The mesh is filled by hand and passed straight to ModifyMesh, so the test depends on no
    // drawing pass.
    engine::ui::VertexHelper verts;
    verts.AddVert(engine::Vector3(0, 0, 0), engine::Color32(255, 255, 255, 255), engine::Vector4());
    loader->ModifyMesh(verts);
    // With no sprite loaded, the vertex just added is thrown away.
    EXPECT_EQ(verts.currentVertCount(), 0);
    loader->LoadAsync(AssetKey(std::string("icon")));
    ASSERT_TRUE(Frames([&] { return image->sprite() != nullptr; }));
    // The helper was emptied above, so a count of exactly 1 means that ModifyMesh left this new
    // vertex alone.
    verts.AddVert(engine::Vector3(0, 0, 0), engine::Color32(255, 255, 255, 255), engine::Vector4());
    loader->ModifyMesh(verts);
    EXPECT_EQ(verts.currentVertCount(), 1);
    engine::Object::DestroyImmediate(go);
}

// --- atlases ------------------------------------------------------------------------------

TEST_F(LoaderTest, AtlasLoaderPicksByName) {
    GameObject* go = Ui();
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* loader = go->AddComponent<CV::ImageAtlasLoader>();
    auto* texture = engine::Object::Create<Texture2D>(8, 4);
    Sprite* fallback = Sprite::Create(texture, engine::Rect(0, 0, 8, 4));
    fallback->set_name("fallback");
    loader->set_defaultSprite(fallback);

    // The second argument picks the sprite within the atlas; the key alone names only the atlas
    // entry.
    loader->LoadAsync(AssetKey(std::string("icons")), "shield");
    ASSERT_TRUE(Frames([&] { return Shown(image) == "shield"; }));
    loader->set_SpriteName("sword");
    // The atlas is already held, so changing the name picks another sprite at once, with no load
    // and no frame.
    EXPECT_EQ(Shown(image), "sword");
    // A name the atlas lacks shows the default.
    loader->set_SpriteName("axe");
    EXPECT_EQ(image->sprite(), fallback);
    // Unloaded: none; failed: the default.
    loader->LoadAsync(AssetKey(std::string()));
    EXPECT_EQ(Shown(image), "none");
    // This atlas is refused while being read because its sprite leaves the sheet, so there is no
    // atlas to search and the loader falls back.
    loader->LoadAsync(AssetKey(std::string("outside")));
    ASSERT_TRUE(Frames([&] { return loader->isDone(); }));
    EXPECT_EQ(image->sprite(), fallback);
    engine::Object::DestroyImmediate(go);
    // Destroying the loader must leave no reference to the atlas it showed sprites from earlier.
    EXPECT_EQ(Refs<SpriteAtlas>("icons"), 0);
    engine::Object::DestroyImmediate(fallback);
    engine::Object::DestroyImmediate(texture);
}

TEST_F(LoaderTest, RendererAtlasLoaderRaisesItsEventForSprites) {
    GameObject* go = GameObject::Create("World");
    auto* renderer = go->AddComponent<engine::render::SpriteRenderer>();
    auto* loader = go->AddComponent<CV::SpriteRendererAtlasLoader>();
    std::vector<engine::render::SpriteRenderer*> raised;
    // The handler captures the local vector by reference, so the game object is destroyed before
    // the vector goes out of scope.
    loader->SpriteCompletedEvent().Add([&](engine::render::SpriteRenderer* r) { raised.push_back(r); });
    loader->LoadAsync(AssetKey(std::string("more")), "bow");
    ASSERT_TRUE(Frames([&] { return renderer->sprite() != nullptr; }));
    // Exactly one call is expected, carrying the renderer that received the sprite.
    EXPECT_EQ(raised, (std::vector<engine::render::SpriteRenderer*>{renderer}));
    loader->set_SpriteName("nothing");  // no default: none, and no event
    EXPECT_EQ(renderer->sprite(), nullptr);
    EXPECT_EQ(raised.size(), 1u);
    engine::Object::DestroyImmediate(go);
}

TEST_F(LoaderTest, TPSpriteLoaderSetsByNameOnce) {
    // This loader is handed atlas pointers and loads nothing itself, so the test loads the atlases
    // and keeps both handles until the game object is gone.
    auto icons = engine::content::Content::LoadAsset("icons", engine::content::ResourceType::Any());
    auto more = engine::content::Content::LoadAsset("more", engine::content::ResourceType::Any());
    ASSERT_TRUE(Frames([&] { return icons.IsDone() && more.IsDone(); }));
    auto* a = engine::content::AssetObject<SpriteAtlas>(icons.Convert<engine::content::ContentObjectPtr>().Result().get());
    auto* b = engine::content::AssetObject<SpriteAtlas>(more.Convert<engine::content::ContentObjectPtr>().Result().get());

    GameObject* go = Ui("Slot");
    auto* image = go->AddComponent<engine::ui::Image>();
    auto* loader = go->AddComponent<Corvane::TPSpriteLoader>();
    // The null comes first to show that it is logged and skipped. The search then passes a, which
    // has no "bow", and finds it in b.
    loader->set_spriteAtlases({nullptr, a, b});
    loader->SetSprite("bow");
    EXPECT_EQ(image->sprite(), b->GetSprite("bow"));
    EXPECT_TRUE(m_Player.log().Contains("TPSpriteLoader: SpriteAtlas[Slot] is null."));
    // The name already shown does nothing, even with other atlases.
    loader->set_spriteAtlases({a});
    // Only a is left and it has no "bow". A real search would clear the image, as the one for
    // "crown" does below, so the unchanged sprite shows that the call returned early.
    loader->SetSprite("bow");
    EXPECT_EQ(image->sprite(), b->GetSprite("bow"));
    loader->SetSprite("crown");
    EXPECT_TRUE(m_Player.log().Contains("Can't find sprite: [crown]"));
    EXPECT_EQ(image->sprite(), nullptr);
    // Clears the loader, so the search for "sword" that follows starts from an empty image.
    loader->ClearSprite();
    loader->SetSprite("sword");
    EXPECT_EQ(image->sprite(), a->GetSprite("sword"));
    // The image goes before the handles are released, while the atlases behind its sprite are
    // still held.
    engine::Object::DestroyImmediate(go);
    icons.Release();
    more.Release();
}

// --- other targets ------------------------------------------------------------------------

TEST_F(LoaderTest, ClipMixerAndVideoLoaders) {
    // Three loaders share one object, and each feeds the matching component beside it: the clip
    // and the mixer group go to the audio source, the video to the player.
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<engine::audio::AudioSource>();
    auto* clips = go->AddComponent<Corvane::Addressable::AudioClipLoader>();
    auto* mixers = go->AddComponent<Corvane::Addressable::AudioMixerLoader>();
    // The group name has to be set before the load, as it decides which group of the mixer is
    // handed to the audio source.
    mixers->m_GroupName = "Music";
    auto* player = go->AddComponent<engine::video::VideoPlayer>();
    auto* videos = go->AddComponent<Corvane::Addressable::VideoClipLoader>();
    clips->LoadAsync(AssetKey(std::string("clip")));
    mixers->LoadAsync(AssetKey(std::string("mixer")));
    videos->LoadAsync(AssetKey(std::string("intro")));
    ASSERT_TRUE(Frames([&] { return clips->isDone() && mixers->isDone() && videos->isDone(); }));
    ASSERT_NE(source->clip(), nullptr);
    // The test never calls Play, so the loader itself starts playback once the clip is in place.
    // The same goes for the video player below.
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    // The path is built from the nested groups in the entry's JSON: "Music" is a child of
    // "Master".
    EXPECT_EQ(source->outputAudioMixerGroup()->path(), "Master/Music");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->clip()->width(), 640);
    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(Refs<engine::audio::AudioClip>("clip"), 0);
    EXPECT_EQ(Refs<engine::audio::AudioMixer>("mixer"), 0);
    EXPECT_EQ(Refs<engine::video::VideoClip>("intro"), 0);
}

// --- template fields ----------------------------------------------------------------------

TEST_F(LoaderTest, TemplateAssetFieldsLoadAtInstantiation) {
    std::string error;
    // The text "icons[shield]" names an entry and, in brackets, one sprite inside it. The child
    // "Broken" points at a key no bundle holds, to show that one bad field does not stop the rest
    // of the template.
    auto tmpl = engine::content::GameObjectTemplate::Parse(
        R"({"name": "Card", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.Image", "m_Sprite": {"$asset": "icons[shield]"}}],
            "children": [{"name": "Art", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.RawImage", "m_Texture": {"$asset": "tex"}}]},
                         {"name": "Broken", "components": [{"$type": "engine.ui.RawImage", "m_Texture": {"$asset": "missing"}}]}]})",
        "Card", error);
    ASSERT_TRUE(tmpl) << error;
    // No frame is stepped after this call, so the asset fields are already filled when Instantiate
    // returns, unlike those set by the loader components.
    GameObject* card = engine::content::Instantiate(*tmpl);
    auto* image = card->GetComponent<engine::ui::Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name(), "shield");
    auto* raw = card->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::RawImage>();
    ASSERT_NE(raw->texture(), nullptr);
    EXPECT_EQ(raw->texture()->width(), 40);
    // A missing asset is only logged, with the template, field and key named, and the card is
    // still created.
    EXPECT_TRUE(m_Player.log().Contains("Template Card: field m_Texture: asset 'missing' could not be loaded"));
    // The field holds one sprite, but the reference is counted on the atlas entry it came from.
    // Destroying the card below gives up both references without any loader component.
    EXPECT_EQ(Refs("icons"), 1);
    EXPECT_EQ(Refs<Texture2D>("tex"), 1);
    engine::Object::DestroyImmediate(card);
    EXPECT_EQ(Refs("icons"), 0);
    EXPECT_EQ(Refs<Texture2D>("tex"), 0);
}

// --- the scripts' face --------------------------------------------------------------------

TEST_F(LoaderTest, ScriptsDriveLoadersByName) {
    GameObject* go = GameObject::Create("World");
    auto* renderer = go->AddComponent<engine::render::SpriteRenderer>();
    auto* atlasLoader = go->AddComponent<CV::SpriteRendererAtlasLoader>();
    GameObject* ui = Ui();
    auto* image = ui->AddComponent<engine::ui::Image>();
    auto* imageLoader = ui->AddComponent<CV::ImageLoaderWithCallback>();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    // The globals must exist before the script runs, because its top level uses them straight
    // away.
    env.Global().Set("atlasLoader", atlasLoader);
    env.Global().Set("imageLoader", imageLoader);
    // The handler onSprite is a named local, since Remove needs the same function value that Add
    // was given. The global function switch keeps it reachable after the chunk has ended, so the
    // C++ side can call it later. It removes the handler first and changes the name second, so
    // that change is not counted.
    env.DoString(R"(
        heard, shown = 0, 0
        local function onSprite(r) heard = heard + 1 end
        atlasLoader.SpriteCompletedEvent:Add(onSprite)
        atlasLoader:LoadAsync("icons", "sword")
        imageLoader.ImageCompletedEvent:Add(function(img) shown = shown + 1 end)
        imageLoader:LoadAsync("icon")
        imageLoader.Resizable = true
        function switch()
            atlasLoader.SpriteCompletedEvent:Remove(onSprite)
            atlasLoader.SpriteName = "shield"
            return atlasLoader.SpriteName
        end
    )",
                 "loaders");
    ASSERT_TRUE(Frames([&] { return renderer->sprite() && image->sprite(); }));
    EXPECT_EQ(renderer->sprite()->name(), "sword");
    EXPECT_EQ(env.DoString("return switch()", "switch")[0].As<std::string>(), "shield");
    // The renderer has the new sprite as soon as the script returns, because the atlas was already
    // loaded.
    EXPECT_EQ(renderer->sprite()->name(), "shield");
    // Two sprites were shown, "sword" and "shield", but only the first was counted.
    EXPECT_EQ(env.DoString("return heard", "probe")[0].As<int>(), 1);
    EXPECT_EQ(env.DoString("return shown", "probe")[0].As<int>(), 1);
    EXPECT_TRUE(imageLoader->Resizable());
    // Both objects are destroyed while env still exists, because the image loader's event still
    // holds a Lua function from it.
    engine::Object::DestroyImmediate(go);
    engine::Object::DestroyImmediate(ui);
}

}  // namespace
