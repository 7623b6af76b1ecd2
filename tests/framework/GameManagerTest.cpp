/*
 * Runs the game manager on startup files written to a test folder and checks the order of what
 * follows. Test systems and procedures append entries to one global trace, and the tests compare
 * positions in it or its whole content. The files must be in place before the manager is created,
 * since it loads them and wakes its first systems during that call. After that, frames advance
 * when a test steps the player, so procedures, updates and resets can be observed at chosen
 * points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/Startup.h"
#include "framework/SystemBase.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using testing_support::TestPlayer;

// What the test systems and procedures did, in order.
std::vector<std::string> g_Trace;

// Writes one "label.event" entry per callback, which lets several systems share the trace and
// still be told apart.
class TraceSystem : public SystemBaseWithMainThread {
public:
    std::string m_Label;
    bool m_ThrowOnUpdate = false;
    bool m_ThrowOnStart = false;
    void OnStart() override {
        // Throws before the entry is written, so a failed start leaves no ".start" behind.
        if (m_ThrowOnStart) throw std::runtime_error("cannot start " + m_Label);
        g_Trace.push_back(m_Label + ".start");
    }
    void OnUpdate() override {
        // This override hides the base version, so it has to call it to keep the base class's own
        // work for each frame.
        SystemBaseWithMainThread::OnUpdate();
        g_Trace.push_back(m_Label + ".update");
        if (m_ThrowOnUpdate) throw std::runtime_error(m_Label + " update failed");
    }
    void OnReset() override { g_Trace.push_back(m_Label + ".reset"); }
    void OnFocus(bool f) override { g_Trace.push_back(m_Label + ".focus." + (f ? "1" : "0")); }
    void OnPause(bool p) override { g_Trace.push_back(m_Label + ".pause." + (p ? "1" : "0")); }
    void OnQuit() override { g_Trace.push_back(m_Label + ".quit"); }
    void OnDestroyed() override { g_Trace.push_back(m_Label + ".destroyed"); }
};

// Carries settings from JSON to a system: the "$type" in a file selects this class, Deserialize
// fills the fields, and CreateSystem copies them into a new TraceSystem.
class TraceStartup : public SystemStartup {
public:
    ENGINE_TYPE_NAME("Test.TraceStartup")
    std::string m_Label;
    bool m_ThrowOnStart = false;
    bool m_ThrowOnUpdate = false;
    void Deserialize(const nlohmann::json& data) override {
        // Order and wake-up state are not read here, so leaving out the base call would lose them.
        SystemStartup::Deserialize(data);
        engine::serialized::Read(data, "m_Label", m_Label);
        engine::serialized::Read(data, "m_ThrowOnStart", m_ThrowOnStart);
        engine::serialized::Read(data, "m_ThrowOnUpdate", m_ThrowOnUpdate);
    }
    SystemBase* CreateSystem(GameManager&) override {
        auto* s = SystemBase::Create<TraceSystem>();
        s->m_Label = m_Label;
        s->m_ThrowOnUpdate = m_ThrowOnUpdate;
        s->m_ThrowOnStart = m_ThrowOnStart;
        return s;
    }
};

// Behaves like its parent. It exists for its own type name, to which the suite attaches the
// debug-only attribute.
class DebugOnlyStartup : public TraceStartup {
public:
    ENGINE_TYPE_NAME("Test.DebugOnlyStartup")
};

class TraceProcedure : public ProcedureBase {
public:
    ENGINE_TYPE_NAME("Test.TraceProcedure")
    std::string m_Label;
    // Number of frames to wait between the begin and end entries; with 0 the procedure never
    // suspends.
    int m_Frames = 0;
    bool m_Fail = false;
    void Deserialize(const nlohmann::json& data) override {
        ProcedureBase::Deserialize(data);
        engine::serialized::Read(data, "m_Label", m_Label);
        engine::serialized::Read(data, "m_Frames", m_Frames);
        engine::serialized::Read(data, "m_Fail", m_Fail);
    }
    // A failing procedure throws after its waits, so the error comes out of a resumed routine and
    // no end entry is written. The end entry carries the manager's state as a number, for example
    // "p1.end.1" while the state is still Awake.
    engine::Routine Execute(GameManager& manager) override {
        g_Trace.push_back(m_Label + ".begin");
        for (int i = 0; i < m_Frames; ++i) co_await engine::NextFrame{};
        if (m_Fail) throw std::runtime_error(m_Label + " failed");
        g_Trace.push_back(m_Label + ".end." + std::to_string(static_cast<int>(manager.state())));
    }
};

class GameManagerTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        RegisterFrameworkTypes();
        engine::AssetTypes::Register<TraceStartup, SystemStartup>();
        engine::AssetTypes::Register<DebugOnlyStartup, TraceStartup>();
        StartupAttribute::Register(DebugOnlyStartup::kTypeName, {0, true});
        engine::AssetTypes::Register<TraceProcedure, ProcedureBase>();
    }
    void SetUp() override {
        g_Trace.clear();
        // Starts from a release build, so debug mode can be switched on by GameConfig.json alone.
        engine::Application::set_isDebugBuild(false);
    }
    void TearDown() override { engine::Application::set_isDebugBuild(true); }

    // The label is both the file name and the trace prefix, so using one twice overwrites the
    // first file. Text in extra goes in just before the closing brace and must begin with a comma.
    void System(const std::string& label, int order, const std::string& state, const std::string& extra = "") {
        player.WriteBuiltin("Startup/" + label + ".json",
                            R"({"$type": "Test.TraceStartup", "m_Label": ")" + label + R"(", "m_Order": )" +
                                std::to_string(order) + R"(, "m_WakeupState": ")" + state + "\"" + extra + "}");
    }
    void Procedure(const std::string& label, int order, int frames, bool fail = false) {
        player.WriteBuiltin("Startup/" + label + ".json",
                            R"({"$type": "Test.TraceProcedure", "m_Label": ")" + label + R"(", "m_Order": )" +
                                std::to_string(order) + R"(, "m_Frames": )" + std::to_string(frames) +
                                R"(, "m_Fail": )" + (fail ? "true" : "false") + "}");
    }
    // Call this after all files are written. Awake systems have already been started, or have
    // failed to, when it returns.
    GameManager* Boot() {
        auto* go = engine::GameObject::Create("GameManager");
        return go->AddComponent<GameManager>("Startup");
    }
    // A missing entry gives the size of the trace, which sorts after each real entry. A less-than
    // check therefore proves that its first entry exists, while the second needs Has as well.
    std::size_t IndexOf(const std::string& entry) const {
        return static_cast<std::size_t>(std::find(g_Trace.begin(), g_Trace.end(), entry) - g_Trace.begin());
    }
    bool Has(const std::string& entry) const { return IndexOf(entry) < g_Trace.size(); }

    TestPlayer player;
};

TEST_F(GameManagerTest, StartConfigurations) {
    struct Case {
        const char* name;
        std::function<void(GameManagerTest&)> write;
        bool gameConfigDebug;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"orders and None", [](GameManagerTest& t) {
             // Written first but ordered last: -3 must start before 5, whatever the order of
             // writing.
             t.System("late", 5, "Awake");
             t.System("early", -3, "Awake");
             t.System("never", 0, "None");
         }, false, {"early.start", "late.start"}, {"never.start"}},
        {"debug-only skipped in release", [](GameManagerTest& t) {
             t.player.WriteBuiltin("Startup/dbg.json", R"({"$type": "Test.DebugOnlyStartup", "m_Label": "dbg", "m_WakeupState": "Awake"})");
         }, false, {}, {"dbg.start"}},
        {"debug-only loaded with GameConfig.json", [](GameManagerTest& t) {
             // Gives the wake-up state as the number 1, so both the numeric form and the name
             // "Awake" are covered.
             t.player.WriteBuiltin("Startup/dbg.json", R"({"$type": "Test.DebugOnlyStartup", "m_Label": "dbg", "m_WakeupState": 1})");
             t.player.WritePersistent("GameConfig.json", R"({"debug": true})");
         }, true, {"dbg.start"}, {}},
        {"GameConfig.json without debug keeps the build flag", [](GameManagerTest& t) {
             t.player.WritePersistent("GameConfig.json", R"({"other": 1})");
         }, false, {}, {}},
        {"corrupt GameConfig.json is ignored", [](GameManagerTest& t) {
             // The broken file must not stop the boot: "ok" still starts, and debug keeps the
             // value of the build flag.
             t.player.WritePersistent("GameConfig.json", "{not json");
             t.System("ok", 0, "Awake");
         }, false, {"ok.start"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Trace.clear();
        c.write(*this);
        GameManager* manager = Boot();
        player.Step();
        EXPECT_EQ(manager->debug(), c.gameConfigDebug);
        for (const auto& p : c.present) EXPECT_TRUE(Has(p)) << p;
        for (const auto& a : c.absent) EXPECT_FALSE(Has(a)) << a;
        // One case lists two entries, and there the order of the list is the expected order of
        // starting.
        if (c.present.size() == 2) {
            EXPECT_LT(IndexOf(c.present[0]), IndexOf(c.present[1]));
        }
        // All cases share the fixture's player, so each must undo its own boot. Without unloading
        // the assets and emptying both folders, startup files or a GameConfig.json from one case
        // would act on the next.
        player.player().Shutdown();
        engine::Resources::UnloadAll();
        std::filesystem::remove_all(engine::Application::builtinPath());
        std::filesystem::remove_all(engine::Application::persistentDataPath());
        std::filesystem::create_directories(engine::Application::builtinPath());
        std::filesystem::create_directories(engine::Application::persistentDataPath());
    }
}

TEST_F(GameManagerTest, WakeupErrorIsLoggedAndSystemNeverUpdated) {
    System("bad", 0, "Awake", R"(, "m_ThrowOnStart": true)");
    System("good", 1, "Awake");
    GameManager* manager = Boot();
    // Checked before any step, which shows that waking happens, and errors are caught, inside the
    // boot call.
    EXPECT_TRUE(player.log().Contains("bad wakeup error: cannot start bad"));
    player.Step(2);
    EXPECT_FALSE(Has("bad.update"));
    EXPECT_TRUE(Has("good.update"));
    // The failed system is left out of the list that gets updates, yet the manager must still
    // dispose of it, as the end of the test shows.
    EXPECT_EQ(manager->systems().size(), 1u);
    engine::Object::Destroy(manager->gameObject());
    // Destroy takes effect during the next frame, so a step is needed before looking for the
    // entry.
    player.Step();
    EXPECT_TRUE(Has("bad.destroyed"));  // kept and disposed, not leaked
}

TEST_F(GameManagerTest, ProceduresSpanFramesThenGameSystemsWake) {
    System("awake", 0, "Awake");
    System("game", 0, "Game");
    Procedure("p1", 1, 2);
    Procedure("p2", 2, 1);
    GameManager* manager = Boot();
    EXPECT_EQ(manager->state(), GameState::Awake);
    // p1 waits two frames, so after two steps it has begun but p2 has not. Three more steps cover
    // the rest of p1, the one frame of p2 and the waking of the game systems.
    player.Step(2);
    EXPECT_TRUE(Has("p1.begin"));
    EXPECT_FALSE(Has("p2.begin"));
    EXPECT_FALSE(Has("game.start"));
    player.Step(3);
    EXPECT_EQ(manager->state(), GameState::Game);
    EXPECT_LT(IndexOf("p1.end.1"), IndexOf("p2.begin"));
    EXPECT_LT(IndexOf("p2.end.1"), IndexOf("game.start"));
    EXPECT_TRUE(Has("awake.update"));
    // Limits the comparison to one frame. With the older entries left in, an early "awake.update"
    // would satisfy it whatever the order is now.
    g_Trace.clear();
    player.Step();
    EXPECT_LT(IndexOf("awake.update"), IndexOf("game.update"));
}

TEST_F(GameManagerTest, FailingProcedureLeavesStateAwake) {
    System("game", 0, "Game");
    Procedure("boom", 1, 1, true);
    Procedure("after", 2, 0);
    GameManager* manager = Boot();
    // Four steps go well past the single frame that "boom" waits, so what is missing below was
    // cancelled and is not merely late.
    player.Step(4);
    EXPECT_EQ(manager->state(), GameState::Awake);
    EXPECT_FALSE(Has("after.begin"));
    EXPECT_FALSE(Has("game.start"));
    EXPECT_TRUE(player.log().Contains("boom failed"));
}

TEST_F(GameManagerTest, ThrowingUpdateIsLoggedEveryFrameAndOthersRun) {
    System("bad", 0, "Awake", R"(, "m_ThrowOnUpdate": true)");
    System("good", 1, "Awake");
    Boot();
    player.Step(3);
    // Three steps give three log entries: a system that throws is not dropped, and the one after
    // it still runs in each frame.
    EXPECT_EQ(player.log().Count("bad update failed"), 3u);
    EXPECT_EQ(std::count(g_Trace.begin(), g_Trace.end(), "good.update"), 3);
}

TEST_F(GameManagerTest, FocusPauseQuitReachSystemsBeforeStaticEvents) {
    System("s", 0, "Awake");
    Boot();
    player.Step();
    // The delegates are kept in variables because Remove needs the same ones that were added. The
    // events are static, so handlers left behind would write to the trace during later tests.
    auto onFocus = engine::Delegate<void(bool)>([](bool f) { g_Trace.push_back(std::string("event.focus.") + (f ? "1" : "0")); });
    auto onPause = engine::Delegate<void(bool)>([](bool p) { g_Trace.push_back(std::string("event.pause.") + (p ? "1" : "0")); });
    auto onQuit = engine::Delegate<void()>([] { g_Trace.push_back("event.quit"); });
    GameManager::onApplicationFocus.Add(onFocus);
    GameManager::onApplicationPause.Add(onPause);
    GameManager::onApplicationQuit.Add(onQuit);
    // Focus and pause are queued and arrive during the next step, whereas quit is delivered within
    // the call itself.
    player.player().QueueFocus(false);
    player.player().QueuePause(true);
    player.Step();
    player.player().DeliverQuit();
    GameManager::onApplicationFocus.Remove(onFocus);
    GameManager::onApplicationPause.Remove(onPause);
    GameManager::onApplicationQuit.Remove(onQuit);
    EXPECT_LT(IndexOf("s.focus.0"), IndexOf("event.focus.0"));
    EXPECT_LT(IndexOf("s.pause.1"), IndexOf("event.pause.1"));
    EXPECT_LT(IndexOf("s.quit"), IndexOf("event.quit"));
    EXPECT_TRUE(Has("event.quit"));
}

TEST_F(GameManagerTest, ResetRunsGroupsAndCallbacksInOrder) {
    System("a", 0, "Awake");
    System("g", 0, "Game");
    Boot();
    player.Step(2);
    g_Trace.clear();
    // The spanning callback reads this by reference after it resumes, so the variable and the
    // callback must both outlive its routine.
    int spanFrames = 2;
    // Returns an empty routine, which leaves the reset nothing to wait for.
    GameManager::ResetCallback instant([] {
        g_Trace.push_back("cb.instant");
        return engine::Routine();
    });
    GameManager::ResetCallback spanning([&]() -> engine::Routine {
        g_Trace.push_back("cb.span.begin");
        for (int i = 0; i < spanFrames; ++i) co_await engine::NextFrame{};
        g_Trace.push_back("cb.span.end");
    });
    // Without any co_await this is an ordinary function, so the exception leaves the call itself
    // and no routine comes back.
    GameManager::ResetCallback throwing([]() -> engine::Routine { throw std::runtime_error("reset callback threw"); });
    GameManager::AddResetCallback(instant);
    GameManager::AddResetCallback(GameManager::ResetCallback());  // a null entry is skipped
    GameManager::AddResetCallback(throwing);
    GameManager::AddResetCallback(spanning);
    GameManager::ResetGame();
    // Before ResetGame returns, the Awake group is reset and the callbacks have run in the order
    // they were added. The throwing one is logged and does not hold back the next. The Game group
    // waits, because the spanning routine is still suspended.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"a.reset", "cb.instant", "cb.span.begin"}));
    EXPECT_TRUE(player.log().Contains("reset callback threw"));
    // The routine waits two frames, so it ends within these steps and "g.reset" follows it.
    player.Step(2);
    EXPECT_TRUE(Has("cb.span.end"));
    EXPECT_LT(IndexOf("cb.span.end"), IndexOf("g.reset"));
    // The list is static and has to be empty again for later tests. Removing a null callback must
    // be harmless too.
    for (auto* cb : {&instant, &throwing, &spanning}) GameManager::RemoveResetCallback(*cb);
    GameManager::RemoveResetCallback(GameManager::ResetCallback());
    EXPECT_TRUE(GameManager::resetCallbacks().empty());
}

TEST_F(GameManagerTest, ResetWithoutRoutinesEndsInsideTheCall) {
    System("a", 0, "Awake");
    System("g", 0, "Game");
    Boot();
    player.Step();
    g_Trace.clear();
    GameManager::ResetGame();
    // With no callbacks nothing can suspend, so both groups are reset before the call returns and
    // no step is needed.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"a.reset", "g.reset"}));
}

TEST_F(GameManagerTest, MainThreadQueueFromManyThreads) {
    System("q", 0, "Awake");
    GameManager* manager = Boot();
    auto* system = static_cast<TraceSystem*>(manager->systems().front());
    constexpr int kThreads = 8, kEach = 250;
    std::vector<std::vector<int>> runs(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The threads only queue work; the actions run later, during a step. Each action
            // captures t and i by value, as both change or end before it runs, and appends to the
            // list of its own thread.
            for (int i = 0; i < kEach; ++i) system->RunOnMainThread([&, t, i] { runs[t].push_back(i); });
        });
    // Joining before the step makes sure that all 8 * 250 = 2000 actions are queued when the frame
    // begins.
    for (auto& th : threads) th.join();
    int nested = 0;
    // The outer action queues the inner one while the queue is being worked off. The inner one
    // must wait for the next frame, so an action that queues itself again cannot hold up a frame
    // forever.
    system->RunOnMainThread([&] { system->RunOnMainThread([&] { ++nested; }); });
    player.Step();
    EXPECT_EQ(nested, 0);
    player.Step();
    EXPECT_EQ(nested, 1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(runs[t].size(), static_cast<std::size_t>(kEach));
        // Actions from one thread keep their order; nothing is expected about how the threads mix.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(runs[t][i], i);
    }
}

TEST_F(GameManagerTest, DestructionDisposesInOrderAndClearsInstance) {
    System("one", 0, "Awake");
    System("two", 1, "Awake");
    GameManager* manager = Boot();
    EXPECT_EQ(GameManager::Instance(), manager);
    engine::Object::Destroy(manager->gameObject());
    player.Step();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    // Disposal follows the startup order, 0 before 1, and not the reverse.
    EXPECT_LT(IndexOf("one.destroyed"), IndexOf("two.destroyed"));
}

}  // namespace
}  // namespace CV
