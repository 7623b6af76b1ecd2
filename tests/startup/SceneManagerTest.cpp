/*
 * Exercises preloading, switching and resetting of scenes, and checks that camera priorities, suns
 * and change events follow. The fixture packs five small scenes into one bundle, registers a
 * catalog that maps their keys to it, and keeps an output camera alive across loads. A listener
 * records each change as a pair of left and entered key. Tests preload by key, switch, step frames
 * where a load is needed, and then compare the recorded pairs with the loaded scenes, priorities
 * and lights. The last test makes the same calls from Lua.
 */
#include "ContentTestSupport.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/rig/RigTypes.h"
#include "engine/rig/VirtualCamera.h"
#include "framework/GameManager.h"
#include "startup/scenes/SceneManager.h"
#include "startup/scenes/Scenes_lua.h"

namespace {

using CV::Scenes::SceneManager;
using engine::Scene;
using EngineScenes = engine::SceneManager;
using Events = std::vector<std::pair<std::string, std::string>>;

// A scene with a sun named by its render settings and, unless bare, a camera tagged
// "MainVirtualCamera" (plus an untagged one that must not count).
std::string SceneJson(const std::string& name, bool withCamera = true) {
    nlohmann::json roots = nlohmann::json::array();
    if (withCamera)
        roots.push_back({{"name", name + "Cam"}, {"tag", "MainVirtualCamera"},
                         {"components", {{{"$type", "engine.rig.VirtualCamera"}, {"m_Priority", 10}}}}});
    // The untagged camera has priority 50 against 10 for the tagged one, so choosing a scene's
    // camera by priority instead of by tag would pick the wrong one.
    roots.push_back({{"name", name + "Other"}, {"components", {{{"$type", "engine.rig.VirtualCamera"}, {"m_Priority", 50}}}}});
    roots.push_back({{"name", name + "Sun"}, {"components", {{{"$type", "engine.Light"}, {"$id", 1}}}}});
    // The sun is found through a reference: m_Sun points with $ref 1 at the light that carries $id
    // 1 in the same scene.
    roots.push_back({{"name", "Env"}, {"components", {{{"$type", "engine.RenderSettings"}, {"m_Sun", {{"$ref", 1}}}}}}});
    return nlohmann::json{{"name", name}, {"roots", roots}}.dump();
}

class SceneManagerTest : public startup_testing::ContentFixture {
protected:
    SceneManagerTest() {
        // The scene manager's state is static and outlives a test, so it is reset here and again
        // in the destructor.
        SceneManager::Reset();
        engine::rig::RegisterRigTypes();
        // Broken has a number where the list of roots belongs. It is in the bundle and the catalog
        // like the others, so its location is found and the failure comes only when the scene is
        // read.
        std::string bytes = BuildBundle("scenes", {{"City", "scene", SceneJson("City")},
                                                   {"World", "scene", SceneJson("World")},
                                                   {"Dungeon", "scene", SceneJson("Dungeon")},
                                                   {"Bare", "scene", SceneJson("Bare", false)},
                                                   {"Broken", "scene", "{\"roots\": 3}"}});
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "scenes.bundle", bytes);
        auto catalog = nlohmann::json::parse(R"({"m_LocatorId": "Scenes",
            "bundles": [{"key": "scenes.bundle", "internalId": "{ContentPath}/scenes.bundle",
                         "provider": "engine.content.AssetBundleProvider"}], "assets": []})");
        for (const char* name : {"City", "World", "Dungeon", "Bare", "Broken"})
            catalog["assets"].push_back({{"keys", {name}}, {"type", "scene"}, {"bundle", "scenes.bundle"},
                                         {"provider", "engine.content.SceneProvider"}});
        engine::content::ContentCatalogData data;
        data.Read(catalog);
        engine::content::Content::AddResourceLocator(data.CreateLocator());

        // The output camera survives scene changes.
        auto* main = engine::GameObject::Create("Main Camera");
        m_Camera = main->AddComponent<engine::render::Camera>();
        m_Camera->set_cullingMask(0x7);
        m_Brain = main->AddComponent<engine::rig::CameraBrain>();
        engine::GameObject::DontDestroyOnLoad(main);

        // The culling mask is sampled inside the event as well, so a test can tell what the camera
        // was set to at the moment of the change and not just afterwards.
        SceneManager::activeSceneChanged().Add([this](std::string left, std::string entered) {
            m_Events.emplace_back(left, entered);
            m_MaskDuringEvent = m_Camera->cullingMask();
        });
    }
    ~SceneManagerTest() override { SceneManager::Reset(); }

    void Preload(const std::vector<std::string>& keys) {
        bool done = false;
        SceneManager::PreloadScenes(keys, [&] { done = true; });
        // The callback is the sign that all the keys are through; isPreloading must already be
        // false by the time the test goes on.
        ASSERT_TRUE(StepUntil([&] { return done; }));
        EXPECT_FALSE(SceneManager::isPreloading());
    }
    Scene* Loaded(const std::string& name) { return EngineScenes::GetSceneByName(name); }
    engine::rig::VirtualCameraBase* Cam(const std::string& scene) { return SceneManager::SceneCamera(scene); }
    engine::Light* Sun(const std::string& scene) { return SceneManager::SceneLight(scene); }
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (Scene* s : EngineScenes::GetLoadedScenes()) names.push_back(s->name());
        return names;
    }
    static void RunResetCallbacks() {
        // The loop runs over a copy, so a callback that changes the registered list can't upset
        // the iteration. The tests check the outcome without stepping a frame, so they rely on the
        // routines doing their work as soon as they are started.
        for (const auto& callback : std::vector<CV::GameManager::ResetCallback>(CV::GameManager::resetCallbacks()))
            engine::Routines::Start(callback());
    }

    engine::render::Camera* m_Camera = nullptr;
    engine::rig::CameraBrain* m_Brain = nullptr;
    Events m_Events;
    int m_MaskDuringEvent = 0;
};

TEST_F(SceneManagerTest, ProgressIsOneWithoutAPreloadAndAnEmptyListCallsBackAtOnce) {
    EXPECT_EQ(SceneManager::progress(), 1.0f);
    EXPECT_FALSE(SceneManager::isPreloading());
    int calls = 0;
    // With nothing to load the callback runs inside the call, before any frame, and no scene
    // change is announced.
    SceneManager::PreloadScenes({}, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(SceneManagerTest, PreloadingOneKeyReplacesEveryLoadedScene) {
    // An older scene with an object in it must be gone after the load, while the main camera stays
    // because it was marked to survive.
    Scene* old = EngineScenes::CreateScene("Old", "Old");
    engine::GameObject::Create("Leftover", old);
    bool done = false;
    SceneManager::PreloadScenes({"City"}, [&] { done = true; });
    EXPECT_TRUE(SceneManager::isPreloading());
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(SceneManager::progress(), 1.0f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"City"});
    EXPECT_EQ(EngineScenes::GetActiveScene()->name(), "City");
    EXPECT_NE(engine::GameObject::Find("Main Camera"), nullptr);
    ASSERT_NE(Cam("City"), nullptr);
    EXPECT_EQ(Cam("City")->gameObject()->name(), "CityCam");
    ASSERT_NE(Sun("City"), nullptr);
    EXPECT_FALSE(Sun("City")->enabled());  // off until the scene is entered
}

TEST_F(SceneManagerTest, PreloadingSeveralKeysLoadsTheFirstAloneAndAddsTheRest) {
    // City is listed twice but loaded once. The first key loads alone and clears what was there;
    // World is then added beside it without becoming active, which is why only one event follows.
    Preload({"City", "World", "City"});
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"City", "World"}));
    EXPECT_EQ(EngineScenes::GetActiveScene()->name(), "City");
    EXPECT_EQ(SceneManager::primaryKeyToScenePath(), (std::map<std::string, std::string>{{"City", "City"}, {"World", "World"}}));
    // The single load made City active over the start scene, which has no key.
    EXPECT_EQ(m_Events, (Events{{"", "City"}}));
    EXPECT_FALSE(Sun("World")->enabled());
}

TEST_F(SceneManagerTest, SwitchingHandsTheCameraAndSunOverInOrder) {
    Preload({"City", "World"});
    // Dropping the preload's event makes the counts below start from zero: City to City is the
    // first, City to World the second, World to Dungeon the third.
    m_Events.clear();

    // Already active: left and entered are the same scene, priorities and lights applied again.
    EXPECT_TRUE(SceneManager::SwitchScene("City"));
    EXPECT_EQ(m_Events, (Events{{"City", "City"}}));
    EXPECT_EQ(Cam("City")->priority(), SceneManager::kEnteredPriority);
    EXPECT_TRUE(Sun("City")->enabled());
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), Cam("City"));  // over the untagged priority-50 ones
    EXPECT_EQ(m_MaskDuringEvent, 0x7);

    EXPECT_TRUE(SceneManager::SwitchScene("World"));
    EXPECT_EQ(m_Events.back(), (std::pair<std::string, std::string>{"City", "World"}));
    EXPECT_EQ(Cam("City")->priority(), SceneManager::kLeftPriority);
    EXPECT_EQ(Cam("World")->priority(), SceneManager::kEnteredPriority);
    EXPECT_FALSE(Sun("City")->enabled());
    EXPECT_TRUE(Sun("World")->enabled());
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), Cam("World"));
    EXPECT_EQ(m_Camera->cullingMask(), 0x7);
    // Between preloaded scenes nothing is unloaded.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"City", "World"}));

    // An extra scene loads on top and becomes active once loaded.
    EXPECT_TRUE(SceneManager::SwitchScene("Dungeon"));
    // Dungeon was not preloaded, so SwitchScene returns true while the load is still under way.
    // The count stays at 2 until the scene is in and active.
    EXPECT_EQ(m_Events.size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return m_Events.size() == 3; }));
    EXPECT_EQ(m_Events.back(), (std::pair<std::string, std::string>{"World", "Dungeon"}));
    EXPECT_EQ(EngineScenes::GetActiveScene()->name(), "Dungeon");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"City", "World", "Dungeon"}));
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), Cam("Dungeon"));
    EXPECT_TRUE(Sun("Dungeon")->enabled());

    // Leaving the extra scene for a preloaded one unloads it.
    EXPECT_TRUE(SceneManager::SwitchScene("City"));
    EXPECT_EQ(m_Events.back(), (std::pair<std::string, std::string>{"Dungeon", "City"}));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"City", "World"}));
    // Unloading an extra scene does not drop its entry from the path-to-key map.
    EXPECT_EQ(SceneManager::extraScenePathToPrimaryKey().count("Dungeon"), 1u);
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), Cam("City"));
}

TEST_F(SceneManagerTest, SwitchingFromOneExtraSceneToAnotherUnloadsTheFirst) {
    Preload({"City"});
    SceneManager::SwitchScene("Dungeon");
    // Loaded gives null until the scene is there, so it is tested first; otherwise a null could be
    // compared with the active scene.
    ASSERT_TRUE(StepUntil([&] { return Loaded("Dungeon") && EngineScenes::GetActiveScene() == Loaded("Dungeon"); }));
    SceneManager::SwitchScene("World");
    ASSERT_TRUE(StepUntil([&] { return Loaded("World") && EngineScenes::GetActiveScene() == Loaded("World"); }));
    // World counts as an extra scene here because only City was preloaded. Entering it removes
    // Dungeon, the extra one being left, and keeps City.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"City", "World"}));
    EXPECT_EQ(m_Events.back(), (std::pair<std::string, std::string>{"Dungeon", "World"}));
}

TEST_F(SceneManagerTest, APreloadedSceneWithoutAMainCameraCannotBeEntered) {
    Preload({"City", "Bare"});
    SceneManager::SwitchScene("City");
    auto before = m_Events;
    // Bare has only the untagged camera. The switch is refused before anything changes hands, so
    // no event is raised and City stays active.
    EXPECT_FALSE(SceneManager::SwitchScene("Bare"));
    EXPECT_EQ(m_Events, before);
    EXPECT_EQ(EngineScenes::GetActiveScene()->name(), "City");
}

TEST_F(SceneManagerTest, UnknownAndBrokenScenesFailQuietlyForTheCaller) {
    Preload({"City"});
    m_Events.clear();
    // True means only that a load was requested. Neither a key without a location nor a scene that
    // can't be read comes back to the caller; both show up in the log alone, with no event and no
    // change to the loaded scenes.
    EXPECT_TRUE(SceneManager::SwitchScene("Nowhere"));
    EXPECT_TRUE(SceneManager::SwitchScene("Broken"));
    m_Player.Step(3);
    EXPECT_TRUE(m_Events.empty());
    EXPECT_TRUE(m_Player.log().Contains("No scene location found for key 'Nowhere'"));
    EXPECT_TRUE(m_Player.log().Contains("\"roots\" must be a list"));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"City"});
}

TEST_F(SceneManagerTest, AResetRightAfterStartReportsTwoEmptyKeys) {
    RunResetCallbacks();
    // The start scene has no key, so the left side is empty, and a reset enters nothing, so the
    // other side is empty too.
    EXPECT_EQ(m_Events, (Events{{"", ""}}));
}

TEST_F(SceneManagerTest, AResetLeavesTheActiveSceneAndUnloadsAnExtraOne) {
    Preload({"City"});
    SceneManager::SwitchScene("City");
    SceneManager::SwitchScene("Dungeon");
    // Three events are expected: nothing to City from the preload, City to City from the first
    // switch, and City to Dungeon once the extra scene has loaded. The reset adds the fourth.
    ASSERT_TRUE(StepUntil([&] { return m_Events.size() == 3; }));
    engine::rig::VirtualCameraBase* dungeonCam = Cam("Dungeon");
    ASSERT_NE(dungeonCam, nullptr);
    RunResetCallbacks();
    EXPECT_EQ(m_Events.back(), (std::pair<std::string, std::string>{"Dungeon", ""}));
    EXPECT_EQ(m_Events.size(), 4u);  // no scene was entered meanwhile
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"City"});
    EXPECT_EQ(SceneManager::previousCache(), "");
    EXPECT_EQ(Cam("City")->priority(), SceneManager::kLeftPriority);
    EXPECT_FALSE(Sun("City")->enabled());
    EXPECT_EQ(Cam("Dungeon"), nullptr);  // forgotten with its scene

    // The scripts enter again afterwards.
    SceneManager::SwitchScene("City");
    // After the reset City is the one scene still loaded and thus already active, so entering it
    // again reports it on both sides although the remembered previous key was cleared.
    EXPECT_EQ(m_Events.back(), (std::pair<std::string, std::string>{"City", "City"}));
}

TEST_F(SceneManagerTest, ScriptsPreloadAndHearTheSwitch) {
    CV::RegisterScenesLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    // The flag is read in the same chunk as the call, before a frame can run, so it must be true.
    // The listener is added first so that it also hears the preload's own change.
    env.DoString(R"(
        heard = {}
        CV.Scenes.SceneManager.activeSceneChanged:Add(function(left, entered) heard[#heard + 1] = left .. '>' .. entered end)
        CV.Scenes.SceneManager.PreloadScenes({'City', 'World'}, function() loaded = true end)
        preloading = CV.Scenes.SceneManager.isPreloading
    )");
    ASSERT_TRUE(StepUntil([&] { return env.DoString("return loaded == true")[0].As<bool>(); }));
    // World is preloaded, so its event is raised within the call and is in the list by the time it
    // is read. A nil key list raises no script error and leaves progress at 1.
    env.DoString("switched = CV.Scenes.SceneManager.SwitchScene('World'); CV.Scenes.SceneManager.PreloadScenes(nil)");
    EXPECT_TRUE(env.DoString("return preloading")[0].As<bool>());
    EXPECT_EQ(env.DoString("return table.concat(heard, ',')")[0].As<std::string>(), ">City,City>World");
    EXPECT_EQ(env.DoString("return CV.Scenes.SceneManager.progress")[0].As<double>(), 1.0);
}

}  // namespace
