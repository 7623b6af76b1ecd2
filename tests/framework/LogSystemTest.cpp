/*
 * Runs the log system end to end: lines enter through the static LogManager facade, the engine's
 * debug logger or the system itself, and are read back from the file on disk. Most tests boot a
 * GameManager from JSON settings, log something and shut it down, while two create the system
 * directly to control its queue or its end. The file path has to be copied before the system is
 * destroyed, and the lines are counted after shutdown, once the queue has been written out. A
 * fixed clock makes file names, timestamps and the age cutoff predictable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <atomic>
#include <set>
#include <thread>

#include "engine/core/GameObject.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/log/LogSystem.h"
#include "support/TestPlayer.h"

namespace CV::Log {
namespace {

using testing_support::TestPlayer;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, just like an empty file, so a test that
// cares about the difference has to check for existence itself.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// 2026-01-31 23:59:58.0123 local time.
std::chrono::system_clock::time_point FixedTime() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 mean January 2026.
    t.tm_year = 126;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    // -1 lets mktime work out daylight saving, so the local time comes out the same in whatever
    // zone the test runs.
    t.tm_isdst = -1;
    // time_t carries whole seconds, so the fraction is added afterwards: 12300 microseconds are
    // 0.0123 s, which the log prints as the four digits 0123.
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::microseconds(12300);
}

// Boot and Shutdown are used in pairs and may repeat within one test. m_Manager holds just the
// latest manager, so a second Boot without a Shutdown would lose the means to end the first.
class LogSystemTest : public ::testing::Test {
protected:
    // The startup JSON names its class in $type, so the framework types are registered before the
    // first boot.
    static void SetUpTestSuite() { RegisterFrameworkTypes(); }
    // The clock is static and would otherwise stay fixed for the tests that follow.
    void TearDown() override { LogSystem::SetClock(nullptr); }

    // Boots a manager with one log startup; the debug switch comes from GameConfig.json.
    LogSystem* Boot(bool debug, const std::string& settings = "") {
        // Both files must be in place before AddComponent. The log system is fetched right after
        // that call, with no Step between, so startup has to finish inside it.
        player.WritePersistent("GameConfig.json", debug ? R"({"debug": true})" : R"({"debug": false})");
        // The settings text is spliced in before the closing brace, so a non-empty value must
        // begin with a comma.
        player.WriteBuiltin("Startup/LogStartup.json",
                            R"({"$type": "CV.Log.LogStartup", "m_WakeupState": "Awake")" + settings + "}");
        auto* go = engine::GameObject::Create("GameManager");
        m_Manager = go->AddComponent<GameManager>("Startup");
        // Gives null when no system is installed or the installed one has another type.
        return dynamic_cast<LogSystem*>(LogManager::logSystem());
    }
    // Ends the system and returns what reached its file. The pointer passed in must not be used
    // afterwards.
    std::vector<std::string> Shutdown(LogSystem* system) {
        // Copied now, because the system no longer exists once the step below has run.
        std::string file = system->currentLogPath();
        engine::Object::Destroy(m_Manager->gameObject());
        // Destroy merely queues the object; the step carries the destruction out.
        player.Step();
        // With file writing switched off, or nothing logged, there may be no file, which counts as
        // no lines.
        return fs::exists(file) ? ReadLines(file) : std::vector<std::string>{};
    }

    TestPlayer player;
    GameManager* m_Manager = nullptr;
};

// Checks the file and the console echo separately. With debug off, errors reach the file without
// an echo and a warning needs a lowered threshold; with debug on, lines are echoed too. Switching
// the log off stops both outputs, while switching the file off leaves the echo.
TEST_F(LogSystemTest, LevelDebugAndSwitchMatrix) {
    struct Case {
        const char* name;
        bool debug;
        std::string settings;
        engine::LogType type;
        bool written;
        bool echoed;
    };
    const std::vector<Case> cases = {
        {"info, debug off", false, "", engine::LogType::Log, false, false},
        {"warning, debug off", false, "", engine::LogType::Warning, false, false},
        {"error, debug off", false, "", engine::LogType::Error, true, false},
        {"exception, debug off", false, "", engine::LogType::Exception, true, false},
        {"assert is Debug, debug on", true, "", engine::LogType::Assert, true, true},
        {"log disabled", true, R"(, "m_LogEnabled": false)", engine::LogType::Error, false, false},
        {"no file", true, R"(, "m_WriteLogFile": false)", engine::LogType::Error, false, true},
        {"threshold Warning", false, R"(, "m_LogLevel": "Warning")", engine::LogType::Warning, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogSystem* system = Boot(c.debug, c.settings);
        ASSERT_NE(system, nullptr);
        // The player outlives the cases, so an echo left by the case before would be taken for
        // this one's.
        player.log().Clear();
        engine::Debug::Write(c.type, "probe message");
        bool echoed = player.log().Contains("probe message");
        auto lines = Shutdown(system);
        bool written = std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.find("probe message") != std::string::npos; });
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(echoed, c.echoed);
        if (c.settings.find("m_WriteLogFile") != std::string::npos) {
            EXPECT_FALSE(fs::exists(engine::Application::persistentDataPath() / "Log"));  // no folder, no file
        }
        // Boots within the same second share a file name and append to it, so a probe left by an
        // earlier case could make this one look written.
        fs::remove_all(engine::Application::persistentDataPath() / "Log");
    }
}

TEST_F(LogSystemTest, ExactLineForFixedClock) {
    // Set before the boot, because the file name is taken from the clock as well as the
    // timestamps.
    LogSystem::SetClock(FixedTime);
    LogSystem* system = Boot(false);
    EXPECT_EQ(fs::path(system->currentLogPath()).filename(), "20260131235958.log");
    engine::Debug::LogError("boom");
    LogManager::LogFatalFormat("{0} and {1}", 1, "two");
    // Info lies below the default threshold when debug is off, which is why two lines are expected
    // and not three.
    LogManager::LogInfo("below the threshold");
    auto lines = Shutdown(system);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[Error][2026-01-31 23:59:58:0123]boom");
    EXPECT_EQ(lines[1], "[Fatal][2026-01-31 23:59:58:0123]1 and two");
}

TEST_F(LogSystemTest, FacadeIsSilentWithoutSystemAndDebugFormsNeedContext) {
    // With no system installed a call must simply return.
    LogManager::LogError("nothing installed");
    EXPECT_FALSE(LogManager::IsLogEnabled(LogLevel::Fatal));
    // Info is the level the facade reports when there is no system to ask.
    EXPECT_EQ(LogManager::logLevel(), LogLevel::Info);
    LogSystem* system = Boot(true);
    auto* context = engine::GameObject::Create("ctx");
    // Debug is on here, yet this line is dropped: the plain Log form writes only when it is given
    // a context object. That leaves one line in the file.
    LogManager::Log("no context");
    LogManager::Log("with context", context);
    auto lines = Shutdown(system);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Debug]"), std::string::npos);
    // Shutting down also uninstalls the system, which puts the facade back in its starting state.
    EXPECT_EQ(LogManager::logSystem(), nullptr);
    LogManager::LogFatal("after the end");  // silent again
}

// Changes the switch and the threshold on a live system and checks that the facade follows at
// once. The steps share one system and one file, so their order matters.
TEST_F(LogSystemTest, FacadeFollowsSettingsChangedWhileRunning) {
    struct Step {
        const char* name;
        bool enabled;
        LogLevel threshold;
        LogLevel level;
        bool written;
    };
    // The written flags follow from the ranking Debug, Info, Warning, Error, Fatal. A line passes
    // when its level is at or above the threshold, and the switch overrides even Fatal.
    const std::vector<Step> steps = {
        {"below the starting threshold", true, LogLevel::Error, LogLevel::Info, false},
        {"threshold lowered", true, LogLevel::Info, LogLevel::Info, true},
        {"below the lowered threshold", true, LogLevel::Info, LogLevel::Debug, false},
        {"threshold raised again", true, LogLevel::Fatal, LogLevel::Error, false},
        {"logging off", false, LogLevel::Debug, LogLevel::Fatal, false},
        {"logging on again", true, LogLevel::Debug, LogLevel::Warning, true},
    };
    LogSystem* system = Boot(false);
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        system->set_logEnabled(step.enabled);
        system->set_logLevel(step.threshold);
        // The query and the actual write have to agree, since callers may use the query to skip
        // building a message.
        EXPECT_EQ(LogManager::IsLogEnabled(step.level), step.written);
        LogManager::LogFormat(step.level, nullptr, "probe {0}", step.name);
        if (step.written) expected.push_back(step.name);
    }
    const auto lines = Shutdown(system);
    ASSERT_EQ(lines.size(), expected.size());
    // Comparing by position checks the order too. Here two of the six steps leave a line: the
    // lowered threshold and logging switched on again.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find("probe " + expected[i]), std::string::npos);
}

TEST_F(LogSystemTest, AFullQueueMakesLoggersWaitAndLosesNothing) {
    // A queue of a few lines: every caller waits for the writer again and again.
    auto* system = SystemBase::Create<LogSystem>();
    LogStartup settings;
    settings.m_QueueBytes = 256;
    system->Init(settings);
    system->OnStart();
    const std::string file = system->currentLogPath();
    constexpr int kThreads = 4, kLines = 3000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) LogManager::LogErrorFormat("t{0} line {1}", t, i);
        });
    // The main thread logs alongside the four others, which makes five writers competing for the
    // queue.
    for (int i = 0; i < kLines; ++i) LogManager::LogErrorFormat("main line {0}", i);
    // One line longer than the whole queue still goes through.
    LogManager::LogError(std::string(1000, 'x'));
    for (auto& th : threads) th.join();
    // Dispose has to write out what is still queued; the step afterwards destroys the object.
    system->Dispose();
    player.Step();
    const auto lines = ReadLines(file);
    // 5 writers times 3000 lines, plus the long one: 15001.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>((kThreads + 1) * kLines + 1));
    // Each thread's lines keep their order; the main thread's in particular.
    std::vector<int> next(kThreads + 1, 0);
    // next holds the number expected from each writer, with the main thread in the last slot. A
    // lost, doubled or reordered line breaks the count for its writer at once.
    for (const auto& l : lines) {
        // The long line is the one without the word "line"; all its 1000 characters must have
        // arrived in one piece.
        if (l.find("line") == std::string::npos) {
            EXPECT_EQ(l.substr(l.size() - 1000), std::string(1000, 'x'));
            continue;
        }
        const std::size_t body = l.find(']', l.find(']') + 1) + 1;
        const std::string who = l.substr(body, l.find(' ', body) - body);
        const int index = who == "main" ? kThreads : std::stoi(who.substr(1));
        ASSERT_EQ(l.substr(l.rfind(' ') + 1), std::to_string(next[index])) << l;
        ++next[index];
    }
}

TEST_F(LogSystemTest, TrimKeepsNewestAndDropsExpired) {
    LogSystem::SetClock(FixedTime);  // today 20260131, cutoff 7 days before: 20260124
    fs::path dir = engine::Application::persistentDataPath() / "Log";
    // The old files must exist before the boot, because trimming happens while the system starts.
    fs::create_directories(dir);
    const char* names[] = {"20260101000000.log", "20260102000000.log", "20260110000000.log", "20260120000000.log",
                           "20260123235959.log", "20260124000000.log", "20260125000000.log", "20260126000000.log",
                           "20260127000000.log", "20260128000000.log", "20260129000000.log", "20260130000000.log"};
    // These files are all written now, so an age can come only from the name: 20260123235959 is
    // dropped and 20260124000000 stays.
    for (const char* n : names) std::ofstream(dir / n) << "x";
    std::ofstream(dir / "abc") << "short";
    LogSystem* system = Boot(false);
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    // 13 names, "abc" sorting newest: the three oldest go by count, then 0120 and 0123 by age;
    // the cutoff day itself stays.
    const std::set<std::string> expected = {"abc", "20260124000000.log", "20260125000000.log", "20260126000000.log",
                                            "20260127000000.log", "20260128000000.log", "20260129000000.log",
                                            "20260130000000.log"};
    // The set has no 20260131235958.log, so a boot with nothing logged must not create a file.
    EXPECT_EQ(left, expected);
    Shutdown(system);
}

TEST_F(LogSystemTest, ManyThreadsWriteWholeLinesAndNothingIsLostAtTheEnd) {
    LogSystem* system = Boot(false);
    constexpr int kThreads = 16, kLines = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) LogManager::LogErrorFormat("t{0} line {1} end", t, i);
        });
    for (auto& th : threads) th.join();
    auto lines = Shutdown(system);  // disposed right after the burst
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (const auto& l : lines) {
        // rfind with position 0 tests for a prefix. Together with the " end" check it catches
        // lines that were torn or run into each other.
        ASSERT_EQ(l.rfind("[Error][", 0), 0u) << l;
        ASSERT_EQ(l.substr(l.size() - 4), " end") << l;
    }
}

TEST_F(LogSystemTest, ALineReachingADisposedSystemIsNotWritten) {
    // A caller that picked up the system before its end may still arrive while the object
    // waits in the destroy queue.
    LogStartup settings;
    auto* system = SystemBase::Create<LogSystem>();
    system->Init(settings);
    system->OnStart();
    system->LogText(LogLevel::Error, "before the end", nullptr);
    const std::string file = system->currentLogPath();
    system->Dispose();
    // Must come before the step: until then the disposed object still exists and the pointer may
    // be used.
    system->LogText(LogLevel::Error, "after the end", nullptr);
    player.Step();  // the object is destroyed
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("before the end"), std::string::npos);
}

TEST_F(LogSystemTest, ThreadsLoggingThroughSeveralEndsNeverReachADisposedSystem) {
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::vector<std::thread> threads;
    // Odd threads go through the facade and even ones through the engine's logger. They keep
    // running between boots, so both routes are also used while no system is installed.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            while (!stop.load()) {
                if (t % 2) LogManager::LogErrorFormat("facade {0}", t);
                else engine::Debug::LogError("platform logger");
                // The answer does not matter; the call is there to run against a system that is
                // being torn down.
                LogManager::IsLogEnabled(LogLevel::Error);
                calls.fetch_add(1);
            }
        });
    for (int run = 0; run < 8; ++run) {
        LogSystem* system = Boot(false);
        ASSERT_NE(system, nullptr);
        const long seen = calls.load();
        // Let the threads get into the running system before it ends under them.
        while (calls.load() < seen + 200) std::this_thread::yield();
        const std::string file = system->currentLogPath();
        const auto lines = Shutdown(system);
        const long after = calls.load();
        while (calls.load() < after + 200) std::this_thread::yield();
        // The threads have made at least 200 more calls since the shutdown, so a late write would
        // show as extra lines in the file.
        EXPECT_EQ(ReadLines(file).size(), lines.size()) << "nothing is written after the end";
        fs::remove_all(engine::Application::persistentDataPath() / "Log");
    }
    // Has to precede the joins, since the loops end on nothing else.
    stop.store(true);
    for (auto& th : threads) th.join();
}

TEST_F(LogSystemTest, TwoRunsInOneSecondAppend) {
    // With the clock fixed both runs work out the same file name, so the second must add to the
    // file and not truncate it.
    LogSystem::SetClock(FixedTime);
    LogSystem* first = Boot(false);
    engine::Debug::LogError("first run");
    Shutdown(first);
    LogSystem* second = Boot(false);
    engine::Debug::LogError("second run");
    auto lines = Shutdown(second);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace CV::Log
