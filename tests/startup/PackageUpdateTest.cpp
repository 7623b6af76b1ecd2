// The application-update road against a real package server on 127.0.0.1: the store page,
// the package download with its MD5 check, dialogs and tries, and the installer hand-off.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PackageTestServer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/device/Intents.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/events/Messenger.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/loading/HeadlessLoginPanel.h"
#include "startup/update/ApplicationUpdateRoad.h"
#include "startup/update/VersionPackageHashCalculator.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTxtKeys.h"
#include "startup/version/VersionTypes.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

namespace fs = std::filesystem;
using engine::device::Intent;
using engine::device::Intents;
using startup_testing::PackageBytes;
using startup_testing::PackageTestServer;
using testing_support::TestPlayer;

// One-shot digest of the bytes, written as lower-case hex with the high half of each byte first,
// so byte 0x90 becomes "90". MD5 gives 16 bytes and therefore 32 characters. The tests use it as
// the reference value, separate from the calculator they check.
std::string Md5(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kDigits[digest[i] >> 4]);
        out.push_back(kDigits[digest[i] & 0xF]);
    }
    return out;
}

// A file that cannot be opened reads as an empty string, so a comparison with a package body then
// fails as an ordinary expectation and throws nothing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folders are made first because an output stream does not create them.
void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on disk before the code under test looks at them.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // can hold.
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Stands in for the version procedure as the road's host. Everything is a plain field, so a test
// edits the offer before starting the road, reads back what the road reported, and plays the
// application's resume by clearing the waiting flag.
class FakeHost final : public ApplicationUpdateRoad::IHost {
public:
    const VersionInfo& versionInfo() const override { return info; }
    std::string downloadPath() const override { return "Download"; }
    int retryTimes() const override { return retries; }
    // Every call is kept, so a test can tell one report from two and see its value.
    void InvokeUpdateEnd(bool result) override { updateEnds.push_back(result); }
    bool waitForAppAwake() const override { return waiting; }
    void set_waitForAppAwake(bool value) override { waiting = value; }

    VersionInfo info;
    // The total number of tries in one series, the first one included: with 2 here, a failing
    // address gets exactly two requests before the dialog comes.
    int retries = 3;
    std::vector<bool> updateEnds;
    bool waiting = false;
};

class PackageUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The panel, the resolver, the intents and the reachability are reached through static
        // calls, so they are set here for each test and put back in TearDown.
        panel.Clear();
        ILoginPanel::SetProvider([this] { return &panel; });
        Intents::Reset();
        // A local network keeps the question about downloading without wifi out of the way; the
        // one test about it overrides this before it starts the road.
        engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Texts become predictable: two keys get short formats with placeholders, and the others
        // come back in brackets. An expected body such as "[Login_dec8]" thus names the key the
        // road asked for.
        VersionTxtKeys::SetResolver([](const std::string& key) -> std::string {
            if (key == VersionTxtKeys::HTTP_CONNECT_ERROR) return "error {0}: {1}";
            if (key == VersionTxtKeys::UPDATE_WITHOUT_WIFI_NOTE) return "off wifi {0}";
            return "[" + key + "]";
        });
        host.info.app_ver = "1.3.0";
        // The last part of this address is also the file name under the download folder, which is
        // why Target() ends in the same name.
        host.info.package_url = server.Url("/apk/game-2.1.0.apk");
        host.info.package_hash = Md5(body);
        host.info.package_size = static_cast<std::int64_t>(body.size());
        server.Put("/apk/game-2.1.0.apk", PackageTestServer::File::Plain(body));
    }
    void TearDown() override {
        // The handle and the routines go first, while the host, the road and the panel that a
        // suspended routine may still refer to are alive.
        m_Run = {};
        engine::Routines::Clear();
        ILoginPanel::SetProvider({});
        VersionTxtKeys::SetResolver({});
        Intents::Reset();
        engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    void Start() { m_Run = engine::Routines::Start(road.UpdateApplication(host)); }
    // Steps frames until `pred` holds; a download needs real time between frames.
    template <typename Pred>
    bool StepUntil(Pred pred, int maxFrames = 20000) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // sleeps alone allow about ten seconds: 20000 times 0.5 ms.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            player.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The last frame may have been the one that made the condition true, so it is tested once
        // more.
        return pred();
    }
    // Matches the whole body of the dialog now on show. Another dialog is not clicked away, so an
    // unexpected one ends in a timeout.
    bool DialogWith(const std::string& body) {
        return StepUntil([&] { return panel.dialogShown() && panel.current()->body == body; });
    }
    // True at once if an activity was already started. A test that expects a second installer
    // start has to count to two instead.
    bool Installed() {
        return StepUntil([] { return !Intents::startedActivities().empty(); });
    }
    // Persistent data folder, then the host's downloadPath(), then the file name from the package
    // address. The three have to stay in step with FakeHost and SetUp.
    fs::path Target() const { return engine::Application::persistentDataPath() / "Download" / "game-2.1.0.apk"; }

    TestPlayer player{1.0 / 60};
    PackageTestServer server;
    HeadlessLoginPanel panel;
    FakeHost host;
    ApplicationUpdateRoad road;
    // 600000 bytes divided by 1048576 is 0.572, which is where the "0.57" in the expected texts
    // comes from.
    const std::string body = PackageBytes(600000, 7);
    engine::RoutineHandle m_Run;
};

TEST_F(PackageUpdateTest, FirstDownloadVerifiesAndInstallsThenOffersAgainOnResume) {
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    // The road reports the end of the version step together with the offer, before the player has
    // confirmed anything.
    EXPECT_EQ(host.updateEnds, std::vector<bool>{true});
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(Installed());

    // One request from byte zero: nothing was on disk to continue from.
    EXPECT_EQ(server.ranges(), std::vector<std::string>{"bytes=0-"});
    EXPECT_EQ(ReadAll(Target()), body);
    // The download is written beside the target under an extra ".ptg" ending, and that file must
    // be gone once the target is complete.
    EXPECT_FALSE(fs::exists(fs::path(Target().string() + ".ptg")));
    EXPECT_EQ(panel.tips().front(), "[Hotfix_downloading_tips](0.00M/0.57M)");
    EXPECT_EQ(panel.tips().back(), "[Hotfix_file_install]");
    EXPECT_FLOAT_EQ(panel.progress().back(), 1.0f);
    // With the installer started, the road parks on this flag, and a test goes on by clearing it.
    EXPECT_TRUE(host.waiting);

    // Back from the installer: the offer comes again, and the file on disk is used as it is.
    host.waiting = false;
    // Drops the first round's dialogs, so that the next wait can only be met by a new offer. No
    // frame runs between clearing the flag and this call.
    panel.Clear();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    // Installed() would return at once here because of the first start, so the count is checked.
    ASSERT_TRUE(StepUntil([] { return Intents::startedActivities().size() == 2; }));
    // Still the single request of the first round.
    EXPECT_EQ(server.requests().size(), 1u);
    // The road does not finish after an installer start; it loops back to the offer.
    EXPECT_TRUE(m_Run.IsRunning());
}

TEST_F(PackageUpdateTest, ExistingCorrectTargetInstallsWithoutARequest) {
    WriteAll(Target(), body);
    // The calculator gives lower-case hex, so this passes only if the comparison ignores case.
    host.info.package_hash = Upper(host.info.package_hash);  // the offer's case does not matter
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(Installed());
    EXPECT_TRUE(server.requests().empty());
    // Only the offer was shown, so the file passed its check without the hash dialog.
    EXPECT_EQ(panel.dialogs().size(), 1u);
}

TEST_F(PackageUpdateTest, WrongMd5ShowsTheHashDialogAndDownloadsAgain) {
    // A 1000-byte file under the target's name, with content that cannot match the offered hash.
    WriteAll(Target(), PackageBytes(1000, 99));
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(DialogWith("[Hotfix_file_hash_error]"));
    // The bad file is found by hashing alone. The download waits for the player to confirm the
    // dialog.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(Intents::startedActivities().empty());
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(Installed());
    // The range starts at zero rather than at 1000: a finished file that failed its check is not
    // used as the start of a new download.
    EXPECT_EQ(server.ranges(), std::vector<std::string>{"bytes=0-"});
    EXPECT_EQ(ReadAll(Target()), body);
}

TEST_F(PackageUpdateTest, CutDownloadResumesWithinItsTries) {
    // Two answers are cut and the third completes, which fits the host's three tries exactly.
    server.Put("/apk/game-2.1.0.apk", PackageTestServer::File::Cut(body, 250000, 2));
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(Installed());
    auto ranges = server.ranges();
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0], "bytes=0-");
    // The later ranges must move on from the start and from each other. The exact offsets are left
    // open.
    EXPECT_NE(ranges[1], "bytes=0-");
    EXPECT_NE(ranges[2], ranges[1]);
    EXPECT_EQ(ReadAll(Target()), body);
    EXPECT_EQ(panel.dialogs().size(), 1u) << "tries within the retry count show no dialog";
}

TEST_F(PackageUpdateTest, ErrorStatusAfterEveryTryShowsTheHttpDialogAndRetryStartsANewSeries) {
    // Two tries, so the series ends after the second error answer.
    host.retries = 2;
    server.Put("/apk/game-2.1.0.apk", PackageTestServer::File::Error(404, "<html>missing</html>"));
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    // rfind with position 0 is a prefix test. Only the status code is pinned; the text after the
    // colon in "error {0}: {1}" may be anything.
    ASSERT_TRUE(StepUntil([&] { return panel.dialogShown() && panel.current()->body.rfind("error 404", 0) == 0; }));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(fs::exists(Target()));
    const fs::path temp(Target().string() + ".ptg");
    // The temporary file may exist, but only empty. Otherwise the next series would take the error
    // page's bytes for the start of the package.
    EXPECT_TRUE(!fs::exists(temp) || fs::file_size(temp) == 0) << "an error page never lands in the download";

    server.Put("/apk/game-2.1.0.apk", PackageTestServer::File::Plain(body));
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(Installed());
    // Two failed requests from the first series and one from the second.
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(ReadAll(Target()), body);
}

TEST_F(PackageUpdateTest, RefusedConnectionShowsTheNetworkDialog) {
    std::string deadUrl;
    {
        // The server lives only for this block. Its address is taken while it runs, and by the
        // time the road uses it the server has been destroyed.
        PackageTestServer gone;
        deadUrl = gone.Url("/apk/game-2.1.0.apk");
    }
    host.info.package_url = deadUrl;
    // A single try is enough to bring the dialog, so the test does not sit through repeats.
    host.retries = 1;
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    // No HTTP status ever arrived, so this is a different dialog from the "error {0}: {1}" one.
    ASSERT_TRUE(DialogWith("[Login_Errors1]"));
}

TEST_F(PackageUpdateTest, OffWifiAsksFirstWithTheSize) {
    engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    // A second question follows the offer, filled with the size in megabytes, and nothing is
    // requested until it is confirmed as well.
    ASSERT_TRUE(DialogWith("off wifi 0.57"));
    EXPECT_TRUE(server.requests().empty());
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(Installed());
}

TEST_F(PackageUpdateTest, UnusableOfferIsRefusedWithoutADownload) {
    struct Case {
        const char* name;
        std::string url;
        std::string hash;
    };
    const std::string good = Md5(body);
    // Each row breaks one thing and keeps the rest valid. The file name from the address becomes
    // part of a local path, so "..", a backslash and an empty name are refused. "zz" plus the
    // remaining 30 digits keeps the length at 32, so a length check alone would let it through.
    const Case cases[] = {
        {"no address", "", good},
        {"no file name", server.Url("/apk/"), good},
        {"dot-dot name", server.Url("/apk/.."), good},
        {"backslash name", server.Url("/apk/a\\b.apk"), good},
        {"short hash", server.Url("/apk/game-2.1.0.apk"), good.substr(1)},
        {"not hex", server.Url("/apk/game-2.1.0.apk"), "zz" + good.substr(2)},
        {"no hash", server.Url("/apk/game-2.1.0.apk"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the dialog and the report of the previous row could satisfy the checks
        // of this one.
        panel.Clear();
        host.updateEnds.clear();
        host.info.package_url = c.url;
        host.info.package_hash = c.hash;
        Start();
        ASSERT_TRUE(DialogWith("[Hotfix_app_download_url_error]"));
        EXPECT_EQ(host.updateEnds, std::vector<bool>{false});
        ASSERT_TRUE(panel.ClickConfirm());
        // Unlike an accepted offer, a refused one ends the routine once its dialog is confirmed.
        ASSERT_TRUE(StepUntil([&] { return m_Run.IsDone(); }));
        // A refusal is a normal end and not an exception that escaped the routine.
        EXPECT_FALSE(m_Run.IsFailed());
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(Intents::startedActivities().empty());
}

TEST_F(PackageUpdateTest, StoreRoadOpensThePageAndOffersAgainOnResume) {
    // The package address and hash from SetUp remain valid, so the absence of any request shows
    // that this flag alone picks the store road.
    host.info.is_app_store = 1;
    host.info.store_url = "https://store.example/app";
    Start();
    ASSERT_TRUE(DialogWith("[Login_dec8]"));
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(StepUntil([] { return !Intents::openedUrls().empty(); }));
    EXPECT_EQ(Intents::openedUrls(), std::vector<std::string>{"https://store.example/app"});
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_TRUE(host.waiting);
    // A few idle frames show that the road stays parked while the flag is set.
    player.Step(3);
    EXPECT_EQ(panel.dialogs().size(), 1u) << "nothing happens until the application resumes";
    host.waiting = false;
    ASSERT_TRUE(StepUntil([&] { return panel.dialogs().size() == 2; }));
    EXPECT_EQ(panel.current()->body, "[Login_dec8]");
}

TEST(PackageInstallTest, InstallerIntentBySdkLevel) {
    struct Case {
        int level;
        std::string uriPrefix;
        std::string installer;
        int flags;
    };
    const fs::path target = "/data/Download/game.apk";
    // Levels on both sides of two changes: the installer package's name differs between 22 and 23,
    // and from 24 on a content address with a read grant replaces the file address, as Android no
    // longer lets applications pass file addresses to each other. No installer is named at 24.
    const Case cases[] = {
        {22, "file://", "com.android.packageinstaller", Intent::kFlagActivityNewTask},
        {23, "file://", "com.google.android.packageinstaller", Intent::kFlagActivityNewTask},
        {24, "content://com.CV.Drovian.QuFileProvider", "",
         Intent::kFlagActivityNewTask | Intent::kFlagGrantReadUriPermission},
    };
    HeadlessLoginPanel panel;
    ILoginPanel::SetProvider([&panel] { return &panel; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Empties the record, so that the single activity read below belongs to this row.
        Intents::Reset();
        Intents::SetSdkLevel(c.level);
        ApplicationUpdateRoad::InstallApplication(target);
        ASSERT_EQ(Intents::startedActivities().size(), 1u);
        const Intent& intent = Intents::startedActivities().front();
        EXPECT_EQ(intent.action, Intent::kActionView);
        EXPECT_EQ(intent.flags, c.flags);
        EXPECT_EQ(intent.data, c.uriPrefix + target.string());
        EXPECT_EQ(intent.type, "application/vnd.android.package-archive");
        EXPECT_EQ(intent.packageName, c.installer);
        EXPECT_EQ(intent.className, c.installer.empty() ? "" : "com.android.packageinstaller.PackageInstallerActivity");
    }
    Intents::Reset();
    // The provider refers to the local panel and has to be removed before that goes out of scope.
    ILoginPanel::SetProvider({});
}

class PackageHashTest : public ::testing::Test {
protected:
    // Makes the test's own thread the main thread, so the test decides when queued outcomes are
    // run.
    void SetUp() override { engine::MainThread::MarkCurrent(); }
    // The outcome arrives through the main-thread queue only.
    bool DrainUntilDone(VersionPackageHashCalculator& calculator) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (calculator.keepWaiting()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // This call is what lets keepWaiting() turn false. The deadline is wall-clock time, so
            // a stuck calculator fails the test instead of hanging it.
            engine::MainThread::Drain();
        }
        return true;
    }
    testing_support::TempDir dir;
};

TEST_F(PackageHashTest, Md5OfAFileAsLowerCaseHex) {
    struct Case {
        std::string bytes;
        std::string md5;
    };
    // The odd 17 bytes keep the size from being a whole number of blocks, so the short last read
    // is covered as well.
    const std::string big = PackageBytes(3 * 1024 * 1024 + 17, 3);
    const Case cases[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {big, Md5(big)},
    };
    for (const Case& c : cases) {
        WriteAll(dir / "pkg.apk", c.bytes);
        VersionPackageHashCalculator calculator(dir / "pkg.apk");
        ASSERT_TRUE(DrainUntilDone(calculator));
        EXPECT_TRUE(calculator.succeeded()) << calculator.error();
        EXPECT_EQ(calculator.result(), c.md5);
        // Holds for the empty file too, where dividing bytes read by file size would not give 1.
        EXPECT_FLOAT_EQ(calculator.progress(), 1.0f);
    }
}

TEST_F(PackageHashTest, ResultWaitsForTheMainThread) {
    WriteAll(dir / "pkg.apk", "abc");
    VersionPackageHashCalculator calculator(dir / "pkg.apk");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls without draining, so the hashing can finish while its outcome is still in the queue.
    while (calculator.progress() < 1.0f && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(calculator.keepWaiting()) << "nothing changes between two frames";
    ASSERT_TRUE(DrainUntilDone(calculator));
    EXPECT_EQ(calculator.result(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(PackageHashTest, UnreadableFileFailsWithAReason) {
    fs::create_directories(dir / "folder.apk");
    // Two ways to fail: the first path cannot be opened at all, while a folder can be opened on
    // some systems and then fails on reading.
    for (const fs::path& path : {dir / "missing.apk", dir / "folder.apk"}) {
        SCOPED_TRACE(path.string());
        VersionPackageHashCalculator calculator(path);
        ASSERT_TRUE(DrainUntilDone(calculator));
        EXPECT_FALSE(calculator.succeeded());
        EXPECT_TRUE(calculator.result().empty());
        EXPECT_NE(calculator.error().find(path.string()), std::string::npos) << calculator.error();
    }
}

TEST_F(PackageHashTest, CancelStopsWaitingAndDropsTheResult) {
    // Eight megabytes give the worker something to do, so the cancel is likely to land in the
    // middle of the work. The expectations hold whichever finishes first.
    WriteAll(dir / "pkg.apk", PackageBytes(8 * 1024 * 1024, 4));
    VersionPackageHashCalculator calculator(dir / "pkg.apk");
    calculator.Cancel();
    EXPECT_FALSE(calculator.keepWaiting());
    calculator.Dispose();
    // Runs whatever the worker may have queued already; a late outcome must not fill in the result
    // after the cancel.
    engine::MainThread::Drain();
    EXPECT_FALSE(calculator.succeeded());
    EXPECT_TRUE(calculator.result().empty());
}

// The whole road from the version check: a reply offering a package, the download, the
// installer, and the offer again once the application resumes.
TEST(PackageUpdateProcedureTest, VersionCheckLeadsToTheInstaller) {
    RegisterFrameworkTypes();
    RegisterVersionTypes();
    TestPlayer player;
    PackageTestServer server;
    HeadlessLoginPanel panel;
    ILoginPanel::SetProvider([&panel] { return &panel; });
    Intents::Reset();
    const std::string body = PackageBytes(300000, 11);
    server.Put("/apk/game-2.1.0.apk", PackageTestServer::File::Plain(body));
    // The reply is put together as text, so "package_size" has to be kept equal to the length of
    // the body above, 300000.
    server.Put("/version", PackageTestServer::File::Plain(R"({"code": 1, "data": {"app_ver": "1.3.0", "res_ver": "1.2.0.0", "package_url": ")" +
                            server.Url("/apk/game-2.1.0.apk") + R"(", "package_size": 300000, "package_hash": ")" +
                            Md5(body) + R"("}})"));
    // Older than the "1.3.0" in the reply, which is what turns the check into a package offer.
    engine::Application::set_version("1.2.9");
    using Corvane::Addressable::AddressableManager;
    using Corvane::Addressable::BuiltinConfig;
    AddressableManager::Reset();
    AddressableManager::UseRemoteAsset = true;
    BuiltinConfig::ResetInstance();
    BuiltinConfig::Instance()->m_UpdateUrl = server.Url("/version");
    ApplicationUpdateRoad::Install();
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("NoStartups");
    auto* procedure = engine::Object::Create<VersionProcedure>();
    // The test server speaks plain HTTP, so the procedure has to be told to accept such addresses.
    procedure->m_AllowHttpAddresses = true;

    auto run = engine::Routines::Start(procedure->Execute(*manager));
    auto stepUntil = [&](auto pred) {
        for (int i = 0; i < 20000 && !pred(); ++i) {
            player.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pred();
    };
    ASSERT_TRUE(stepUntil([&] { return panel.dialogShown(); }));
    ASSERT_TRUE(panel.ClickConfirm());
    ASSERT_TRUE(stepUntil([] { return !Intents::startedActivities().empty(); }));
    // What follows the provider prefix in the intent's address is the local path, so the file
    // handed to the installer can be read back and compared.
    EXPECT_EQ(ReadAll(Intents::startedActivities().front().data.substr(std::string("content://com.CV.Drovian.QuFileProvider").size())),
              body);
    EXPECT_TRUE(procedure->waitForAppAwake());
    // A pause followed by a resume plays the trip to the installer and back. The procedure clears
    // its own flag here, where the other tests clear the fake host's by hand.
    GameManager::onApplicationPause.Invoke(true);
    GameManager::onApplicationPause.Invoke(false);
    EXPECT_FALSE(procedure->waitForAppAwake());
    ASSERT_TRUE(stepUntil([&] { return panel.dialogs().size() == 2; }));
    EXPECT_TRUE(run.IsRunning());

    // The routine runs inside the procedure, so it is dropped before the procedure is destroyed.
    // The remaining lines undo the static state this test set, since it has no fixture to do so.
    engine::Routines::Clear();
    engine::Object::DestroyImmediate(procedure);
    Messenger::Cleanup();
    ILoginPanel::SetProvider({});
    UpdateRoads::SetApplication(nullptr);
    AddressableManager::Reset();
    BuiltinConfig::ResetInstance();
    VersionProcedure::ResetServerAddress();
    Intents::Reset();
}

}  // namespace
}  // namespace CV
