#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "engine/core/GameObject.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/events/MessengerEvents.h"
#include "framework/events/MessengerType.h"
#include "lua/LuaStartup.h"
#include "lua/LuaSystem.h"
#include "lua/loader/ILuaCustomLoader.h"
#include "engine/assets/AtomicFile.h"
#include "support/TempDir.h"
#include "support/TestPlayer.h"

namespace CV::Lua {
namespace {

using testing_support::TestPlayer;

class MapStore : public ILuaCustomLoader {
public:
    std::map<std::string, std::string> chunks;
    std::optional<std::string> GetLuaData(const std::string& path) override {
        auto it = chunks.find(path);
        if (it == chunks.end()) return std::nullopt;
        return it->second;
    }
    void RemoveLuaData(const std::string& path) override { chunks.erase(path); }
};

// Records what Lua received into the global table `seen`.
const char* kMainPrelude = R"(
seen = { updates = {}, messages = {} }
LoopManager = { update = function(t, f, u) seen.updates[#seen.updates + 1] = {t, f, u} end }
Event = { dispatch = function(name, ...) seen.messages[#seen.messages + 1] = {name, ...} end }
)";

class LuaSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterFrameworkTypes();
        RegisterLuaTypes();
    }
    void SetUp() override { LuaManager::luaCustomLoader = &store; }
    void TearDown() override {
        if (HasFailure())
            for (auto& line : player.log().lines()) std::cerr << "log: " << line.text << "\n";
        if (manager) {
            engine::Object::Destroy(manager->gameObject());
            player.Step();
        }
        LuaManager::luaCustomLoader = nullptr;
    }

    LuaSystem* Boot(const std::string& main) {
        store.chunks["main"] = main;
        player.WriteBuiltin("Startup/LuaStartup.json", R"({"$type": "CV.Lua.LuaStartup", "m_Order": 10, "m_WakeupState": "Game"})");
        manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("Startup");
        player.Step();  // the start sequence runs (no procedures) and the Game state wakes Lua
        return dynamic_cast<LuaSystem*>(LuaManager::luaSystem());
    }
    engine::lua::Table Seen(LuaSystem* system, const char* key) {
        return system->global().Get<engine::lua::Table>("seen").Get<engine::lua::Table>(key);
    }
    std::string Eval(LuaSystem* system, const std::string& expr) {
        auto results = system->DoString("return " + expr, "probe", engine::lua::Table());
        return results.empty() ? "" : results[0].As<std::string>();
    }

    TestPlayer player{0.25};
    MapStore store;
    GameManager* manager = nullptr;
};

TEST_F(LuaSystemTest, MainRunsAndUpdateIsCalledEveryFrameWithTimes) {
    LuaSystem* system = Boot(kMainPrelude);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->started());
    EXPECT_EQ(store.chunks.count("main"), 0u);  // released once compiled
    engine::Time::set_timeScale(0.5f);
    player.Step(2);
    engine::Time::set_timeScale(1);
    auto updates = Seen(system, "updates");
    ASSERT_EQ(updates.Length(), 3);  // the frame that woke the system updates it too
    auto last = updates.Get<engine::lua::Table>(3);
    EXPECT_FLOAT_EQ(last.Get<float>(1), engine::Time::time());
    EXPECT_EQ(last.Get<int>(2), 3);
    EXPECT_FLOAT_EQ(last.Get<float>(3), 0.75f);
}

TEST_F(LuaSystemTest, MissingUpdateIsSkippedAndThrowingUpdateIsLoggedEachFrame) {
    LuaSystem* quiet = Boot("x = 1");
    const auto quietId = quiet->GetInstanceID();  // its address may be reused once it is gone
    player.Step(2);
    EXPECT_FALSE(player.log().Contains("LoopManager"));
    engine::Object::Destroy(manager->gameObject());
    player.Step();
    manager = nullptr;
    LuaSystem* noisy = Boot("LoopManager = { update = function() error('update broke') end }");
    EXPECT_NE(quietId, noisy->GetInstanceID());
    player.Step(3);
    EXPECT_GE(player.log().Count("update broke"), 3u);
}

TEST_F(LuaSystemTest, DispatchCachesPerArgumentTypesAndEnvironment) {
    LuaSystem* system = Boot(R"(
        seen = { messages = {} }
        LoopManager = { update = function() end }
    )");
    LuaManager::DispatchMessage("EARLY", true);  // no Event.dispatch yet: the bool list stays empty
    system->DoString("Event = { dispatch = function(name, ...) seen.messages[#seen.messages + 1] = table.pack(name, ...) end }",
                     "define", {});
    LuaManager::DispatchMessage("LATE", false);
    LuaManager::DispatchMessage("NONE");
    LuaManager::DispatchMessage("TWO", std::string("level"), std::string("bundle"));
    LuaManager::DispatchMessage("FOUR", 1, 2.5, std::string("x"), true);
    auto messages = Seen(system, "messages");
    ASSERT_EQ(messages.Length(), 3);
    EXPECT_EQ(messages.Get<engine::lua::Table>(1).Get<std::string>(1), "NONE");
    auto two = messages.Get<engine::lua::Table>(2);
    EXPECT_EQ(two.Get<std::string>(3), "bundle");
    auto four = messages.Get<engine::lua::Table>(3);
    EXPECT_EQ(four.Get<int>("n"), 5);
    EXPECT_TRUE(four.Get<bool>(5));
}

TEST_F(LuaSystemTest, HostMessagesAndSceneRelays) {
    LuaSystem* system = Boot(kMainPrelude);
    player.player().QueueFocus(false);
    player.player().QueuePause(true);
    player.Step();
    GameManager::ResetGame();
    MessengerEvent<SceneEventCallback>::Broadcast(MessengerType::ON_PREENTER_SCEN, "Level1", "scene_bundle");
    MessengerEvent<SceneEventCallback>::Broadcast(MessengerType::ON_ENTER_SCENE, "Level1", "scene_bundle");
    MessengerEvent<SceneEventCallback>::Broadcast(MessengerType::ON_EXIT_SCENE, "Level0", "old");
    player.player().DeliverQuit();
    auto messages = Seen(system, "messages");
    std::vector<std::string> names;
    for (int i = 1; i <= messages.Length(); ++i) names.push_back(messages.Get<engine::lua::Table>(i).Get<std::string>(1));
    EXPECT_EQ(names, (std::vector<std::string>{"ON_FOCUS_GAME", "ON_PAUSE_GAME", "ON_RESET_GAME", "BEFORE_ENTER_SCENE",
                                               "ON_INTERNAL_ENTER_SCENE", "ON_EXIT_SCENE", "ON_EXIT_GAME"}));
    EXPECT_FALSE(messages.Get<engine::lua::Table>(1).Get<bool>(2));
    EXPECT_EQ(messages.Get<engine::lua::Table>(4).Get<std::string>(2), "Level1");
}

TEST_F(LuaSystemTest, FailingMainLeavesFacadeSetAndNeverUpdates) {
    std::vector<bool> ends;
    LuaInitEndCallback onEnd([&](std::exception_ptr e) { ends.push_back(static_cast<bool>(e)); });
    MessengerEvent<LuaInitEndCallback>::AddListener(MessengerType::ON_LUA_INIT_END, onEnd);
    LuaSystem* system = Boot("LoopManager = { update = function() error('must not run') end }\nerror('main broke')");
    MessengerEvent<LuaInitEndCallback>::RemoveListener(MessengerType::ON_LUA_INIT_END, onEnd);
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->started());
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(player.log().Contains("LuaStartup wakeup error"));
    EXPECT_TRUE(player.log().Contains("main broke"));
    EXPECT_EQ(store.chunks.count("main"), 0u);  // it compiled; only running failed
    player.Step(3);
    EXPECT_FALSE(player.log().Contains("must not run"));
    LuaManager::DispatchMessage("STILL_SAFE", 1);
}

TEST_F(LuaSystemTest, NoChunkStoreAndSyntaxErrorsKeepBytes) {
    LuaManager::luaCustomLoader = nullptr;
    Boot("x = 1");
    EXPECT_TRUE(player.log().Contains("LuaManager.luaCustomLoader is null."));
    engine::Object::Destroy(manager->gameObject());
    player.Step();
    manager = nullptr;
    LuaManager::luaCustomLoader = &store;
    store.chunks["broken"] = "this is not lua";
    LuaSystem* system = Boot("ok, err = pcall(require, 'broken')\nok2, err2 = pcall(require, 'broken')");
    EXPECT_EQ(store.chunks.count("broken"), 1u);  // a chunk that did not compile keeps its bytes
    EXPECT_NE(Eval(system, "tostring(err2)").find("broken"), std::string::npos);
}

TEST_F(LuaSystemTest, FacadeIsSilentWithoutSystemAndScriptsSeeTheFramework) {
    LuaManager::DispatchMessage("NOBODY", true);
    EXPECT_FALSE(LuaManager::global());
    LuaSystem* system = Boot(R"(
        gm = CV.GameManager.Instance
        state = tostring(gm.state)
        CV.LogManager.LogError("from lua")
        fmt = Corvala.TimeUtility.Format(125)
    )");
    EXPECT_EQ(Eval(system, "fmt"), "2分钟 5秒");
    EXPECT_EQ(Eval(system, "tostring(gm == CV.GameManager.Instance)"), "true");
}

// The content pipeline's own tool signs and encrypts the chunks; the host boots on them.
TEST_F(LuaSystemTest, BootsOnSignedAndEncryptedChunks) {
    testing_support::TempDir dir;
    auto run = [](const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); };
    const std::string tool = CV_CVCHUNK_PATH;
    const std::string key = "0123456789abcdef0123456789abcdef", iv = "fedcba9876543210";
    ASSERT_EQ(run(tool + " keygen '" + dir.path().string() + "'"), 0);
    auto write = [&](const std::string& name, const std::string& text) {
        TestPlayer::WriteFile(dir / (name + ".lua"), text);
    };
    write("main", std::string(kMainPrelude) + "helper = require 'util'\n");
    write("util", "return { answer = 42 }");
    auto pack = [&](const std::string& name, bool encrypt) {
        std::string aes = encrypt ? " --aes-key " + key + " --aes-iv " + iv : "";
        return run(tool + " pack --key '" + (dir / "private.pem").string() + "'" + aes + " '" +
                   (dir / (name + ".lua")).string() + "' '" + (dir / (name + ".bytes")).string() + "'");
    };
    ASSERT_EQ(pack("main", true), 0);
    ASSERT_EQ(pack("util", false), 0);  // signed only: still accepted with protection on
    std::string blob, bytes;
    ASSERT_TRUE(engine::ReadFile(dir / "public.blob.txt", blob));
    for (const char* name : {"main", "util"}) {
        ASSERT_TRUE(engine::ReadFile(dir / (std::string(name) + ".bytes"), bytes));
        store.chunks[name] = bytes;
    }
    store.chunks["tampered"] = store.chunks["util"];
    store.chunks["tampered"].back() ^= 1;
    player.WriteBuiltin("Startup/LuaStartup.json",
                        R"({"$type": "CV.Lua.LuaStartup", "m_WakeupState": "Game", "m_LuaEncrypt": true, "m_AesKey": ")" + key +
                            R"(", "m_AesIV": ")" + iv + R"(", "m_PublicKey": ")" + blob + R"("})");
    manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("Startup");
    player.Step(2);
    auto* system = dynamic_cast<LuaSystem*>(LuaManager::luaSystem());
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->started());
    EXPECT_EQ(Eval(system, "tostring(helper.answer)"), "42");
    EXPECT_EQ(Seen(system, "updates").Length(), 2);
    LuaManager::DispatchMessage("HELLO");
    EXPECT_EQ(Seen(system, "messages").Length(), 1);
    EXPECT_NE(Eval(system, "select(2, pcall(require, 'tampered'))").find("tampered has invalid signature!"), std::string::npos);
    EXPECT_EQ(store.chunks.count("tampered"), 1u);
}

}  // namespace
}  // namespace CV::Lua
