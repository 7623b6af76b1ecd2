// The version check against a real version service on 127.0.0.1: the request it sends, the
// replies it accepts or refuses, its dialogs and bus events, and the road it chooses.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/events/MessengerEvents.h"
#include "framework/utility/PlatformUtility.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/loading/HeadlessLoginPanel.h"
#include "engine/device/SystemInfo.h"
#include "startup/version/DeviceInfo.h"
#include "render/performance/PerformanceSuggestion.h"
#include "startup/version/UpdateRoads.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTxtKeys.h"
#include "startup/version/VersionTypes.h"
#include "startup/version/VersionWebRequest.h"
#include "startup/version/WebRequestResult.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using Corvane::Addressable::AddressableManager;
using Corvane::Addressable::BuiltinConfig;
using Performance::PerformanceSuggestion;
using PerformanceLevel = PerformanceSuggestion::PerformanceLevel;
using testing_support::TestPlayer;

// A version service that answers from a queue of replies (the last one repeats) and records
// every request target. A stalled reply holds its connection until released.
class VersionServer {
public:
    // The defaults give a 200 with an empty body, which is also what a request gets while the
    // queue is empty.
    struct Reply {
        int status = 200;
        std::string body;
        bool stall = false;
    };

    VersionServer() {
        // One request per connection, so a retry cannot travel on a connection left open by an
        // earlier send.
        m_Server.set_keep_alive_max_count(1);
        m_Server.Get("/version", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        // Binding before the thread starts means the port is known to Url() as soon as the
        // constructor ends. The wait below then makes sure the server really runs before a test
        // uses or stops it.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VersionServer() {
        // Has to come before stop and join: a handler held by a stalled reply would otherwise keep
        // its thread busy for up to 30 seconds.
        Release();
        m_Server.stop();
        if (m_Thread.joinable()) m_Thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/version"; }
    // Replaces what is left of the earlier queue. The recorded targets stay, so a test that
    // answers several times has to compare request counts as differences.
    void Answer(std::vector<Reply> replies) {
        std::lock_guard lock(m_Mutex);
        m_Replies.assign(replies.begin(), replies.end());
    }
    std::vector<std::string> Targets() {
        std::lock_guard lock(m_Mutex);
        return m_Targets;
    }
    int Requests() {
        std::lock_guard lock(m_Mutex);
        return static_cast<int>(m_Targets.size());
    }
    void Release() {
        {
            std::lock_guard lock(m_Mutex);
            // Stays set for the rest of the server's life, so a stalled reply served later is not
            // held at all. The flag changes under the lock, so a handler about to wait cannot miss
            // the wake-up.
            m_Released = true;
        }
        m_Wake.notify_all();
    }

private:
    // Runs on the server's threads, hence the lock around the queue and the targets. With replies
    // 500, 500 and 200 queued, the third request and all later ones get the 200, because the last
    // reply is never popped.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        {
            std::unique_lock lock(m_Mutex);
            // Recorded before the stall, so a request whose reply is held back already counts.
            m_Targets.push_back(req.target);
            if (!m_Replies.empty()) {
                reply = m_Replies.front();
                if (m_Replies.size() > 1) m_Replies.pop_front();
            }
            // The wait gives up the mutex while it sleeps, so other requests and the test thread
            // get through. The limit of 30 seconds ends the wait even if nobody calls Release.
            if (reply.stall) m_Wake.wait_for(lock, std::chrono::seconds(30), [this] { return m_Released; });
        }
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    }

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Released = false;
    std::deque<Reply> m_Replies;
    std::vector<std::string> m_Targets;
};

// A loopback port that nothing listens on: bound once by the system's choice, then released.
int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free port; getsockname below reads which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // The calls are chained so that the first failure ends them. Port 1 is then returned instead,
    // after closing the socket if one was opened.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        return 1;
    }
    // listen was never called on this socket and it is closed here, so a later connection to the
    // port finds nobody and is refused.
    close(fd);
    return ntohs(address.sin_port);
}

// Wraps `data` in the reply that the client accepts, marked by code 1. The text is spliced in as
// it stands, so it must be valid JSON itself unless a test wants a broken body.
std::string Accepted(const std::string& data) { return R"({"code": 1, "msg": "", "time": 1700000000000, "data": )" + data + "}"; }

// Roads that only say they ran; the application road waits for the resume like the real one.
struct Trace {
    // Roads, bus listeners and button reports write to this one list, so it also shows the order
    // in which they happened.
    std::vector<std::string> entries;
    // Counts whole entries that are equal, so the result type and flags within an entry have to
    // match too.
    int Count(const std::string& entry) const { return static_cast<int>(std::count(entries.begin(), entries.end(), entry)); }
};

// Holds a reference to the trace, which therefore has to outlive the road.
class RecordingApplicationRoad : public IApplicationUpdateRoad {
public:
    explicit RecordingApplicationRoad(Trace& trace) : m_Trace(trace) {}
    // When false, the routine records its entry and ends without waiting.
    bool waitForResume = false;
    engine::Routine UpdateApplication(VersionProcedure& procedure) override {
        m_Trace.entries.push_back("road:application");
        if (waitForResume) {
            // Must be set before the wait begins, since WaitWhile would otherwise find the flag
            // false and go on at once. The procedure clears it when the application resumes.
            procedure.set_waitForAppAwake(true);
            engine::WaitWhile whileAway([&procedure] { return procedure.waitForAppAwake(); });
            co_await whileAway;
            m_Trace.entries.push_back("road:resumed");
        }
    }

private:
    Trace& m_Trace;
};

class RecordingContentRoad : public IContentUpdateRoad {
public:
    explicit RecordingContentRoad(Trace& trace) : m_Trace(trace) {}
    engine::Routine UpdateContent(VersionProcedure&, ContentUpdateMode mode) override {
        m_Trace.entries.push_back(mode == ContentUpdateMode::HotUpdate ? "road:hot" : "road:complete");
        // Makes this function a coroutine although it never waits; without it there would be no
        // Routine to return.
        co_return;
    }

private:
    Trace& m_Trace;
};

// Runs the real procedure against the loopback server, with recording roads, a headless panel and
// bus listeners around it. Much of what it touches is process-wide, so SetUp puts it into a known
// state and TearDown puts it back.
class VersionProcedureTest : public ::testing::Test {
protected:
    // Types are registered once for the whole suite; the start sequence test needs them to create
    // the procedure from its name in a JSON file.
    static void SetUpTestSuite() {
        RegisterFrameworkTypes();
        RegisterVersionTypes();
    }

    void SetUp() override {
        engine::Application::set_version("1.2.9");
        engine::Application::set_identifier("com.cv.client");
        engine::Application::set_platform(engine::RuntimePlatform::LinuxPlayer);
        SystemIdentifier::ResetCache();
        // The resets come before the settings that follow them, because they would wipe those
        // settings if they ran later.
        AddressableManager::Reset();
        AddressableManager::UseRemoteAsset = true;
        BuiltinConfig::ResetInstance();
        BuiltinConfig::Instance()->m_UpdateUrl = server.Url();
        BuiltinConfig::Instance()->m_Channel = 7;
        SetDevice("Pixel 7", 8);
        // The tier is cached from the device facts, so it is dropped after the device was set and
        // gets worked out anew from these.
        PerformanceSuggestion::ResetCachedLevel();
        VersionProcedure::ResetServerAddress();
        VersionTxtKeys::SetResolver([](const std::string& key) -> std::string {
            if (key == VersionTxtKeys::HTTP_CONNECT_ERROR) return "error {0}: {1}";
            return "[" + key + "]";
        });
        ILoginPanel::SetProvider([this] { return &panel; });
        UpdateRoads::SetApplication(applicationRoad);
        UpdateRoads::SetContent(std::make_shared<RecordingContentRoad>(trace));
        // Listens before the procedure exists, so even the first event of a check is recorded.
        ListenOnBus();
        manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("NoStartups");
        procedure = engine::Object::Create<VersionProcedure>();
    }

    void TearDown() override {
        m_Run = {};
        // The running check works on the procedure, so its routine must be gone before the
        // procedure is destroyed.
        engine::Routines::Clear();
        // Lets a handler held by a stalled reply finish now.
        server.Release();
        engine::Object::DestroyImmediate(procedure);
        Messenger::Cleanup();
        ILoginPanel::SetProvider({});
        UpdateRoads::SetApplication(nullptr);
        UpdateRoads::SetContent(nullptr);
        VersionTxtKeys::SetResolver({});
        VersionTxtKeys::ClearRandomTips();
        engine::device::SystemInfo::Reset();
        PerformanceSuggestion::ResetCachedLevel();
        AddressableManager::Reset();
        BuiltinConfig::ResetInstance();
        VersionProcedure::ResetServerAddress();
    }

    // The device facts the request reports, as a test sets them for the whole client.
    static void SetDevice(const std::string& name, int processors) {
        // Begins with a fresh record, so facts not set here have their defaults and nothing is
        // left from an earlier device.
        engine::device::SystemInfo info;
        info.deviceName = name;
        info.graphicsDeviceName = "Mali-G76";
        info.graphicsDeviceVendor = "ARM";
        // Appears in the request as the "MP10" behind the graphics device's name.
        info.armGpuInfo.shaderCoreCount = 10;
        info.systemMemorySize = 8000;
        info.processorCount = processors;
        engine::device::SystemInfo::Set(info);
    }

    void ListenOnBus() {
        // For the events without arguments. The listener keeps its own copy of the entry, because
        // it runs long after this call has returned.
        auto add = [this](std::string_view name, std::string entry) {
            MessengerEvent<MessengerEventCallback>::AddListener(name, [this, entry] { trace.entries.push_back(entry); });
        };
        add(MessengerType::ON_RESOURCES_UPDATE_START, "update-start");
        add(MessengerType::ON_VERSION_REQUEST_START, "request-start");
        MessengerEvent<ResourcesUpdateEndCallback>::AddListener(
            MessengerType::ON_RESOURCES_UPDATE_END, [this](bool result, int type, std::shared_ptr<const VersionInfo> info) {
                // Gives entries such as "update-end:true:1", where the number is the update type.
                trace.entries.push_back("update-end:" + std::string(result ? "true" : "false") + ":" + std::to_string(type));
                // Kept so that a test can compare the published version info with the one the
                // procedure holds.
                lastInfo = info;
            });
        MessengerEvent<VersionRequestEndCallback>::AddListener(
            MessengerType::ON_VERSION_REQUEST_END,
            [this](std::string url, engine::web::WebRequestResult result, int code, std::string message) {
                // The entry holds the two numbers for order and count; the full event, with its
                // address and message, goes into requestEnds.
                trace.entries.push_back("request-end:" + std::to_string(static_cast<int>(result)) + ":" + std::to_string(code));
                requestEnds.push_back({url, result, code, message});
            });
        MessengerEvent<BtnReleaseCallback>::AddListener(MessengerType::ON_BTN_RELEASE, [this](std::string id, bool flush) {
            trace.entries.push_back("btn:" + id + (flush ? ":flush" : ""));
        });
    }

    // Runs the check up to its first wait, so whatever happens before that is visible without
    // stepping a frame.
    void Start() { m_Run = engine::Routines::Start(procedure->Execute(*manager)); }
    bool done() const { return m_Run.IsDone(); }

    // Steps frames until `pred` holds; a frame's network work may need real time to arrive.
    template <typename Pred>
    bool StepUntil(Pred pred, int maxFrames = 3000) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // default limit is 3000 frames of 1/120 second, 25 seconds of engine time, with at least
        // 1.5 seconds of real time in the sleeps.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            player.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pred();
    }
    bool WaitForDialog() { return StepUntil([this] { return panel.dialogShown(); }); }
    bool WaitForEnd() { return StepUntil([this] { return done(); }); }

    struct RequestEnd {
        std::string url;
        engine::web::WebRequestResult result;
        int code;
        std::string message;
    };

    // Short frames keep the engine clock slow against real time, so a request's time limit does
    // not run out while the loopback reply is on its way.
    TestPlayer player{1.0 / 120};
    VersionServer server;
    HeadlessLoginPanel panel;
    // Declared before applicationRoad, whose initialiser takes a reference to it; members are
    // built in the order of declaration and destroyed in reverse.
    Trace trace;
    std::shared_ptr<RecordingApplicationRoad> applicationRoad = std::make_shared<RecordingApplicationRoad>(trace);
    std::vector<RequestEnd> requestEnds;
    std::shared_ptr<const VersionInfo> lastInfo;
    GameManager* manager = nullptr;
    VersionProcedure* procedure = nullptr;
    engine::RoutineHandle m_Run;
};

// Equals the fixture's application version and the content version sent when none is recorded, so
// an accepted check with this data ends with update type 0.
const char* kCurrentData = R"({"app_ver": "1.2.9", "res_ver": "1.2.0.0"})";

TEST_F(VersionProcedureTest, RequestTargetIsPercentEncodedInKeyOrderAndRepeatedOnRetry) {
    // The literal is split after \xA9 because the following "a" is a hex digit and would be read
    // as part of the escape. The two bytes of that letter must arrive as %C3%A9.
    SetDevice("L\xC3\xA9" "a's Phone 7", 8);
    // Holds characters that would break a query if sent plainly: the "&" and "=" must come through
    // as %26 and %3D, or the server would see another parameter.
    engine::PlayerPrefs::SetString("PLAYER_PUID_KEY", "u 42&x=1");
    // The first attempt uses up the three failures and shows the dialog. The confirmed retry gets
    // the fourth reply, hence four targets below.
    server.Answer({{500, "down"}, {500, "down"}, {500, "down"}, {200, Accepted(kCurrentData)}});
    Start();
    ASSERT_TRUE(WaitForDialog());
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(WaitForEnd());

    auto targets = server.Targets();
    ASSERT_EQ(targets.size(), 4u);
    // The target contains a timestamp, so equal texts prove that it was built once and not again
    // for each send.
    for (const auto& t : targets) EXPECT_EQ(t, targets[0]) << "every send and every attempt repeats the same text";
    const std::string device = SystemIdentifier::deviceUniqueIdentifier();
    std::smatch match;
    // The pattern spells out the parameters in their order and leaves two open: the device id,
    // compared below with the client's own, and the timestamp, which is checked as a number.
    const std::regex shape(
        R"(/version\?app_ver=1\.2\.9&res_ver=1\.2\.0\.0&channel=7&platform=linux&package=com\.cv\.client&device=([^&]*))"
        R"(&puid=u%2042%26x%3D1&timestamp=([0-9.]+)&device_name=L%C3%A9a%27s%20Phone%207&device_gpu=Mali-G76%20MP10)");
    ASSERT_TRUE(std::regex_match(targets[0], match, shape)) << targets[0];
    EXPECT_EQ(match[1].str(), device);
    const double sent = std::stod(match[2].str());
    // Two minutes of slack cover the time between building the request and this line.
    EXPECT_NEAR(sent, VersionRequestText::LocalTimestamp(), 120.0);
    // Counted from year one the value is near 6.4e10, counted from 1970 it would be below 2e9, so
    // this limit tells the two apart.
    EXPECT_GT(sent, 6.0e10) << "seconds since year one, not since 1970";
}

TEST_F(VersionProcedureTest, DecisionBetweenTheRoads) {
    struct Case {
        const char* name;
        const char* running;
        const char* localRes;  // the recorded content version
        const char* hotfixPref;  // nullptr: never written
        const char* data;
        const char* road;  // nullptr: no road
        int updateType;
    };
    const Case cases[] = {
        {"newer minor app", "1.2.9", "1.2.0.4", "1.2.0", R"({"app_ver": "1.3.0", "res_ver": "1.2.0.4"})", "road:application", 1},
        {"newer patch only", "1.2.0", "1.2.0.4", "1.2.0", R"({"app_ver": "1.2.9", "res_ver": "1.2.0.4"})", nullptr, 0},
        {"other part count", "1.9.9", "1.9.0.4", "1.9.0", R"({"app_ver": "2.0", "res_ver": "1.9.0.4"})", nullptr, 0},
        {"newer content", "1.2.9", "1.2.0.4", "1.2.0", R"({"app_ver": "1.2.9", "res_ver": "1.2.0.5"})", "road:hot", 2},
        {"third content part alone", "1.2.9", "1.2.0.4", "1.2.0", R"({"app_ver": "1.2.9", "res_ver": "1.2.7.4"})", nullptr, 0},
        {"older content", "1.2.9", "1.2.0.4", "1.2.0", R"({"app_ver": "1.2.9", "res_ver": "1.2.0.3"})", nullptr, 0},
        {"newer app with a text part", "1.2.9", "1.2.0.4", "1.2.0", R"({"app_ver": "1.3.0-rc", "res_ver": "1.2.0.4"})",
         "road:application", 1},
        {"unfinished download, no record", "1.2.9", "1.2.0.4", nullptr, R"({"app_ver": "1.2.9", "res_ver": "1.2.0.4"})",
         "road:complete", 0},
        {"unfinished download, other version", "1.2.9", "1.2.0.4", "1.1.0", R"({"app_ver": "1.2.9", "res_ver": "1.2.0.4"})",
         "road:complete", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.entries.clear();
        engine::Application::set_version(c.running);
        engine::PlayerPrefs::SetString(AddressableManager::kResVersionCacheKey, c.localRes);
        if (c.hotfixPref) {
            engine::PlayerPrefs::SetString(VersionProcedure::kLoadingHotfixKey, c.hotfixPref);
        } else {
            // Stored preferences last from row to row, so "never written" has to be made by
            // deleting what an earlier row wrote.
            engine::PlayerPrefs::DeleteKey(VersionProcedure::kLoadingHotfixKey);
        }
        // Comes after the preferences are written, so the recorded content version of this row is
        // the one that counts. The remote flag is set again after the reset.
        AddressableManager::Reset();
        AddressableManager::UseRemoteAsset = true;
        // Each row gets a new procedure, because the update type, the latest version info and the
        // mark that the end was sent belong to one check.
        engine::Object::DestroyImmediate(procedure);
        procedure = engine::Object::Create<VersionProcedure>();
        server.Answer({{200, Accepted(c.data)}});
        Start();
        ASSERT_TRUE(WaitForEnd());

        // Checks all three roads, expecting one run of the named road and none of the others; a
        // null road expects none at all.
        for (const char* road : {"road:application", "road:hot", "road:complete"})
            EXPECT_EQ(trace.Count(road), c.road && std::string(c.road) == road ? 1 : 0) << road;
        EXPECT_EQ(procedure->updateType(), c.updateType);
        EXPECT_EQ(trace.Count("update-start"), 1);
        // The complete download runs a road and still reports type 0, so the type alone does not
        // tell whether content was loaded.
        EXPECT_EQ(trace.Count("update-end:true:" + std::to_string(c.updateType)), 1);
        ASSERT_TRUE(lastInfo);
        EXPECT_EQ(*lastInfo, procedure->latestVersionInfo());
        EXPECT_FALSE(panel.dialogShown());
    }
}

TEST_F(VersionProcedureTest, FailedAttemptsShowTheirDialogAndRetry) {
    using engine::web::WebRequestResult;
    struct Case {
        const char* name;
        // Just the first entry is used, copied once for each expected send.
        std::vector<VersionServer::Reply> replies;  // the failing attempt's replies
        bool refused;                               // the endpoint's port is closed
        WebRequestResult result;
        int code;
        // Sends that reach the server in one failing attempt. A reply that arrives with status 200
        // but is refused is not sent again, so it counts 1; a failed transfer is repeated up to 3;
        // a closed port sees 0.
        int sends;
        std::string body;  // the dialog's body, a prefix of it when `bodyPrefix`
        bool bodyPrefix;
        std::string retryButton;
    };
    const std::string http = "btn:update_http_error_retry:flush";
    const std::string network = "btn:update_network_error_retry:flush";
    // Code 0 is the service's own refusal and its message is shown, with the markup broken up.
    // Code -2 stands for a body that arrived but could not be accepted, so the web result is still
    // Success. The 500 and the body one byte over the cap keep their HTTP status as code. The
    // refused connection has no status and gets the network dialog in place of the http one.
    const Case cases[] = {
        {"refused with a message", {{200, R"({"code": 0, "msg": "closed <b>today</b>"})"}}, false, WebRequestResult::Success,
         0, 1, "error 0: closed <\xE2\x80\x8B" "b>today<\xE2\x80\x8B/b>", false, http},
        {"not JSON", {{200, "<html>busy</html>"}}, false, WebRequestResult::Success, -2, 1, "error -2: [json.exception.parse_error", true,
         http},
        {"content version not dotted numbers", {{200, Accepted(R"({"res_ver": "1.3.0.1;rm"})")}}, false, WebRequestResult::Success, -2,
         1, "error -2: field 'res_ver' is not a dotted version", false, http},
        {"server error", {{500, "oops"}}, false, WebRequestResult::ProtocolError, 500, 3, "error 500: ", true, http},
        {"body over the cap", {{200, std::string(VersionWebRequest::kMaxBodyBytes + 1, ' ')}}, false,
         WebRequestResult::DataProcessingError, 200, 3, "error 200: ", true, http},
        {"connection refused", {}, true, WebRequestResult::ConnectionError, 0, 0, "[Login_Errors1]", false, network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.entries.clear();
        requestEnds.clear();
        panel.Clear();
        BuiltinConfig::Instance()->m_UpdateUrl =
            c.refused ? "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/version" : server.Url();
        if (!c.replies.empty()) {
            // With 3 sends the queue is 500, 500, 500, 200: the first attempt fails completely and
            // the retry succeeds at its first send.
            std::vector<VersionServer::Reply> replies(c.sends, c.replies.front());  // one failing attempt
            replies.push_back({200, Accepted(kCurrentData)});
            server.Answer(replies);
        }
        // The server's count runs on through all rows, so each row measures from here.
        const int before = server.Requests();
        engine::Object::DestroyImmediate(procedure);
        procedure = engine::Object::Create<VersionProcedure>();
        Start();
        ASSERT_TRUE(WaitForDialog());
        EXPECT_EQ(server.Requests() - before, c.sends);
        // One attempt reports one end, even when it took three sends.
        ASSERT_EQ(requestEnds.size(), 1u);
        EXPECT_EQ(requestEnds[0].result, c.result);
        EXPECT_EQ(requestEnds[0].code, c.code);
        EXPECT_EQ(trace.Count("request-start"), 1);
        const auto& dialog = *panel.current();
        if (c.bodyPrefix) {
            // Searching backwards from position 0 can match at the start alone, so this is a test
            // for a prefix. The rest of the text comes from a library or from the transfer and is
            // not pinned.
            EXPECT_EQ(dialog.body.rfind(c.body, 0), 0u) << dialog.body;
        } else {
            EXPECT_EQ(dialog.body, c.body);
        }
        EXPECT_EQ(dialog.confirmCaption, "[Login_Errors2]");
        EXPECT_EQ(dialog.cancelCaption, "[Login_dec15]");
        EXPECT_EQ(dialog.title, "[Login_Errors9]");

        // Help leaves the dialog up and the attempt waiting.
        ASSERT_TRUE(panel.ClickCancel());
        player.Step(3);
        EXPECT_TRUE(panel.dialogShown());
        EXPECT_EQ(panel.helpClicks(), 1);
        EXPECT_EQ(trace.Count("request-start"), 1);

        BuiltinConfig::Instance()->m_UpdateUrl = server.Url();  // read once per run: the retry keeps the old text
        // The retry goes to the closed port again although the configured address now points to
        // the live server, so a second failure and a second dialog are expected here.
        if (c.refused) {
            ASSERT_TRUE(panel.ClickConfirm());
            ASSERT_TRUE(WaitForDialog());
            EXPECT_EQ(trace.Count(c.retryButton), 1);
            EXPECT_EQ(trace.Count("request-start"), 2);
            EXPECT_EQ(requestEnds.size(), 2u);
            server.Answer({{200, Accepted(kCurrentData)}});
            // The check still waits on its second dialog. Its routine is removed here, since this
            // row never reaches an end.
            m_Run = {};
            engine::Routines::Clear();
            continue;
        }
        ASSERT_TRUE(panel.ClickConfirm());
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(trace.Count(c.retryButton), 1);
        // Two starts in total: the failed attempt and the confirmed retry.
        EXPECT_EQ(trace.Count("request-start"), 2);
        ASSERT_EQ(requestEnds.size(), 2u);
        EXPECT_EQ(requestEnds[1].code, 1);
        EXPECT_EQ(requestEnds[1].message, Accepted(kCurrentData)) << "an accepted attempt reports the body";
        EXPECT_EQ(trace.Count("update-end:true:0"), 1);
    }
}

// The dialog is meant for the player; the log has to hold the parser's message and the received
// text, so that a broken reply can be looked into.
TEST_F(VersionProcedureTest, UnreadableReplyIsLoggedWithTheBody) {
    server.Answer({{200, "not json"}, {200, Accepted(kCurrentData)}});
    Start();
    ASSERT_TRUE(WaitForDialog());
    EXPECT_TRUE(player.log().Contains("Request Version got [json.exception.parse_error"));
    EXPECT_TRUE(player.log().Contains(", receive: not json"));
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(WaitForEnd());
}

TEST_F(VersionProcedureTest, StalledServerAbortsEverySendThenShowsTheDialog) {
    // The body itself would be accepted, so the stall is the one reason for failing. As the last
    // reply in the queue it repeats, and every send is held.
    server.Answer({{200, Accepted(kCurrentData), true}});
    Start();
    // Big steps of engine time: the sends are aborted by the frame clock, not by the wall clock.
    bool shown = false;
    // 400 steps of 0.1 second allow 40 seconds of engine time, well above the 15 that are needed,
    // so a check that never gives up ends the loop and fails below.
    for (int i = 0; i < 400 && !shown; ++i) {
        player.player().RunFrame(0.1);
        shown = panel.dialogShown();
        // Wall time for each send to reach the server before the frame clock aborts it.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_TRUE(shown);
    // Three sends of about 5 seconds each make 15; the 0.6 above that leaves room for whole 0.1
    // second frames and the change from one send to the next.
    EXPECT_GE(engine::Time::time(), 15.0f);
    EXPECT_LE(engine::Time::time(), 15.6f);
    // The last send may reach the server's thread after the client has given it up, so the count
    // gets up to 5 seconds of real time to arrive at 3.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.Requests() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.Requests(), 3);
    ASSERT_EQ(requestEnds.size(), 1u);
    EXPECT_EQ(requestEnds[0].result, engine::web::WebRequestResult::ConnectionError);
    EXPECT_EQ(panel.current()->body, "[Login_Errors1]");
    EXPECT_EQ(trace.Count("request-start"), 1);
}

TEST_F(VersionProcedureTest, AcceptedReplyPublishesTheGameServer) {
    struct Case {
        const char* name;
        const char* data;
        std::string ip;
        GameServer server;
    };
    // A port outside 1 to 65535 leaves the address at its default. A notice address that is not
    // https is dropped by itself: host "g" and port 9 are still published, with an empty notice.
    const Case cases[] = {
        {"full address",
         R"({"ip": "203.0.113.9", "server_url": "game.example.com", "server_port": 7001, "server_notice": "https://status.example.com/m"})",
         "203.0.113.9", {"game.example.com", 7001, "https://status.example.com/m"}},
        // A port out of range refuses every address of the reply, the ip too.
        {"port out of range", R"({"ip": "203.0.113.9", "server_url": "game.example.com", "server_port": 70000})", "",
         GameServer::Default},
        {"port zero", R"({"ip": "203.0.113.9", "server_url": "game.example.com", "server_port": 0})", "", GameServer::Default},
        {"negative port", R"({"ip": "203.0.113.9", "server_url": "game.example.com", "server_port": -1})", "", GameServer::Default},
        {"plain http notice", R"({"server_url": "g", "server_port": 9, "server_notice": "http://status.example.com"})", "",
         {"g", 9, ""}},
        {"script notice", R"j({"server_url": "g", "server_port": 9, "server_notice": "javascript:alert(1)"})j", "", {"g", 9, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the default before each row, so a refused address cannot pass or fail because of
        // what the row before published.
        VersionProcedure::ResetServerAddress();
        engine::Object::DestroyImmediate(procedure);
        procedure = engine::Object::Create<VersionProcedure>();
        server.Answer({{200, Accepted(c.data)}});
        Start();
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(VersionProcedure::IPAddress, c.ip);
        EXPECT_EQ(VersionProcedure::Server, c.server);
    }
}

// The reply's quality replaces the tier worked out from the device when it is in range. The event
// must be raised once for a real change and not at all for a value that is ignored.
TEST_F(VersionProcedureTest, SuggestedTierOnlyFromOneToThree) {
    struct Case {
        int quality;
        PerformanceLevel expected;
        int raised;
    };
    // Each row begins at Low, so 2 and 3 must change the tier to Mid and High and raise the event,
    // while 0, 4 and -1 leave both alone.
    const Case cases[] = {{0, PerformanceLevel::Low, 0}, {4, PerformanceLevel::Low, 0}, {-1, PerformanceLevel::Low, 0},
                          {3, PerformanceLevel::High, 1}, {2, PerformanceLevel::Mid, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        SetDevice("Pixel 7", 2);
        engine::device::SystemInfo info = engine::device::SystemInfo::Get();
        info.graphicsDeviceVendor = "PowerVR";  // always Low
        engine::device::SystemInfo::Set(info);
        // The device has just changed, so the cached tier must go before it is read again.
        PerformanceSuggestion::ResetCachedLevel();
        ASSERT_EQ(PerformanceSuggestion::GetPerformanceLevel(), PerformanceLevel::Low);
        int raised = 0;
        // The handler is kept in a variable so that the same one can be removed. It refers to
        // `raised`, which ends with this row, so the removal below must not be left out.
        engine::ConcurrentEvent<PerformanceLevel>::Handler counter([&raised](PerformanceLevel) { ++raised; });
        PerformanceSuggestion::OnPerformanceLevelChanged.Add(counter);
        engine::Object::DestroyImmediate(procedure);
        procedure = engine::Object::Create<VersionProcedure>();
        server.Answer({{200, Accepted(R"({"quality": )" + std::to_string(c.quality) + "}")}});
        Start();
        ASSERT_TRUE(WaitForEnd());
        PerformanceSuggestion::OnPerformanceLevelChanged.Remove(counter);
        EXPECT_EQ(PerformanceSuggestion::GetPerformanceLevel(), c.expected);
        EXPECT_EQ(raised, c.raised);
    }
}

TEST_F(VersionProcedureTest, RemoteContentOffSkipsTheWholeCheck) {
    AddressableManager::UseRemoteAsset = false;
    Start();
    EXPECT_TRUE(done()) << "finishes in its first step";
    // A few more frames, so that a request or event that was merely late would still show up in
    // the checks below.
    player.Step(5);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(trace.entries.empty());
    EXPECT_TRUE(panel.tips().empty());
    EXPECT_FALSE(VersionTxtKeys::cached());
    EXPECT_EQ(VersionProcedure::IPAddress, "");
    EXPECT_EQ(VersionProcedure::Server, GameServer::Default);
}

// Follows one check from its first step to its end, with the application road held open to see the
// pause subscription at work.
TEST_F(VersionProcedureTest, CheckFrameStatusLineEventsAndPauseSubscription) {
    engine::Application::set_version("1.2.0");
    // The application version was changed after SetUp, so the content state is reset to go with
    // it, and the remote flag is set again.
    AddressableManager::Reset();
    AddressableManager::UseRemoteAsset = true;
    applicationRoad->waitForResume = true;
    server.Answer({{200, Accepted(R"({"app_ver": "1.3.0", "res_ver": "1.2.0.0"})")}});
    Start();
    // Compares the whole list before any frame was stepped: the start is announced at once, and no
    // request has gone out yet.
    EXPECT_EQ(trace.entries, std::vector<std::string>{"update-start"});
    EXPECT_EQ(panel.tips(), std::vector<std::string>{"[Login_dec1]"});
    EXPECT_EQ(panel.progress(), std::vector<float>{0.0f});
    EXPECT_TRUE(VersionTxtKeys::cached());
    EXPECT_FALSE(GameManager::onApplicationPause.empty());
    player.Step();
    EXPECT_EQ(trace.Count("request-start"), 1) << "the request starts after one frame";

    ASSERT_TRUE(StepUntil([this] { return trace.Count("road:application") == 1; }));
    player.Step(5);
    EXPECT_FALSE(done());
    // True means the application goes into the background; the road waits for the false that
    // follows when it returns.
    GameManager::onApplicationPause.Invoke(true);
    player.Step(2);
    EXPECT_FALSE(done()) << "a pause is no resume";
    GameManager::onApplicationPause.Invoke(false);
    // A limit of 10 frames, since nothing is left to wait for but the flag that the resume has
    // cleared.
    ASSERT_TRUE(StepUntil([this] { return done(); }, 10));
    EXPECT_EQ(trace.Count("road:resumed"), 1);
    EXPECT_EQ(trace.entries.back(), "update-end:true:1");
    // The subscription and the text cache last as long as the check; a leftover listener would
    // still refer to this procedure after it is destroyed.
    EXPECT_TRUE(GameManager::onApplicationPause.empty());
    EXPECT_FALSE(VersionTxtKeys::cached());
    // A second end with another result must be swallowed. The check before ended with type 1, so a
    // repeated event would have been recorded as "update-end:false:1".
    procedure->InvokeUpdateEnd(false);
    EXPECT_EQ(trace.Count("update-end:false:1"), 0) << "the end goes out once per check";
}

TEST_F(VersionProcedureTest, RunsFromTheStartSequenceWithAtLeastOneSend) {
    // Here the procedure is created from configuration and run by the manager's start sequence,
    // not by Start(). The name "Version" given to the manager below matches the folder of this
    // file.
    player.WriteBuiltin("Version/VersionProcedure.json",
                        R"({"$type": "CV.VersionProcedure", "m_Order": 1, "m_RetryTimes": 0, "m_Timeout": 5})");
    server.Answer({{500, "down"}, {200, Accepted(kCurrentData)}});
    auto* booted = engine::GameObject::Create("Booted")->AddComponent<GameManager>("Version");
    ASSERT_TRUE(StepUntil([this] { return panel.dialogShown(); }));
    EXPECT_EQ(server.Requests(), 1) << "a retry count of 0 still sends once";
    ASSERT_TRUE(panel.ClickConfirm());
    // The manager reaches the Game state after the confirmed retry has been accepted, so the
    // failed first attempt held up the start sequence.
    ASSERT_TRUE(StepUntil([booted] { return booted->state() == GameState::Game; }));
    EXPECT_EQ(server.Requests(), 2);
}

}  // namespace
}  // namespace CV
