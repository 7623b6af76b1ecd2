// The content hot update against a content server on 127.0.0.1: catalog check and update,
// the "hotfix" downloads with their re-issues and passes, the Wi-Fi rule, the reload under the
// new content version, the rollback of a failed catalog update, and what reaches the
// preferences and the bus.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "RemoteTestSupport.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Hash128.h"
#include "engine/core/Routine.h"
#include "engine/core/GameObject.h"
#include "framework/GameManager.h"
#include "framework/events/Messenger.h"
#include "startup/content/BuiltinConfig.h"
#include "framework/events/MessengerEvents.h"
#include "net/services/BuglyManager.h"
#include "startup/content/VersionedContentCatalogProvider.h"
#include "startup/hotupdate/ContentHotUpdate.h"
#include "startup/hotupdate/ContentUpdateRoad.h"
#include "startup/loading/HeadlessLoginPanel.h"
#include "startup/remote/AssetBundleHotfixProvider.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTxtKeys.h"

namespace CV {
namespace {

using Corvane::Addressable::AddressableManager;
using Corvane::Addressable::AssetBundleHotfixProvider;
using engine::content::AsyncOperationStatus;
using engine::content::Content;
using startup_testing::ContentServer;

// The same unit as the code under test, so sizes in the tests and its limits cannot drift apart.
constexpr std::int64_t kMB = VersionProcedure::kByteToMil;

// The declared size goes into the catalog and is independent of the bytes served, so a test can
// announce 10 MB and serve a tiny bundle.
struct Bundle {
    std::string name;         // file name without ".bundle"
    std::int64_t declaredSize;
    std::string file = {};  // the address's file name when it is not the bundle's key
    nlohmann::json options = nlohmann::json::object();  // more catalog options of the bundle
};

// A copy of one download-end event. Of the exception it keeps whether there was one.
struct DownloadEnd {
    AsyncOperationStatus status;
    std::string message;
    bool hasException;
};

// Keeps user data as "key=value" text in call order and ignores the other calls.
struct RecordingBugly final : Bugly::IBuglySystem {
    bool isInitialized() const override { return true; }
    void SetUserId(const std::string&) override {}
    void SetScene(int) override {}
    void SetUserData(const std::string& key, const std::string& value) override { data.push_back(key + "=" + value); }
    std::vector<std::string> data;
};

class ContentUpdateTest : public startup_testing::RemoteFixture {
protected:
    ContentUpdateTest() {
        // Texts resolve to their key in brackets, so a test can tell which text was shown without
        // depending on its wording. The two progress texts keep placeholders, so the numbers
        // filled in can be checked.
        VersionTxtKeys::SetResolver([](const std::string& key) -> std::string {
            if (key == VersionTxtKeys::UPDATE_PROGRESS_DEAD_TXT) return "head {0} ";
            if (key == VersionTxtKeys::UPDATE_PROGRESS_BODY_TXT) return "body {0}/{1}";
            return "[" + key + "]";
        });
        ILoginPanel::SetProvider([this] { return &m_Panel; });
        // Starts each test as if on Wi-Fi, so the dialog about large downloads appears just where
        // a test changes the network.
        engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto add = [this](std::string_view name, std::string entry) {
            MessengerEvent<MessengerEventCallback>::AddListener(name, [this, entry] { m_Bus.push_back(entry); });
        };
        add(MessengerType::ON_UPDATE_DOWNLOAD_START, "start");
        add(MessengerType::ON_ASSETS_RELOADED, "reloaded");
        add(MessengerType::ON_LOAD_AUDIO_MANAGER, "audio");
        // The end event has its own callback type with arguments, so it needs a separate listener.
        // It feeds both lists: m_Bus for the order among events, m_Ends for the details.
        MessengerEvent<UpdateDownloadEndCallback>::AddListener(
            MessengerType::ON_UPDATE_DOWNLOAD_END, [this](AsyncOperationStatus status, std::string message, std::exception_ptr error) {
                m_Bus.push_back("end:" + std::to_string(static_cast<int>(status)));
                m_Ends.push_back({status, message, error != nullptr});
            });
    }
    ~ContentUpdateTest() override {
        // The running routine and the bus listeners use this fixture and its members, so they are
        // dropped here, before the members are destroyed.
        m_Run = {};
        engine::Routines::Clear();
        Messenger::Cleanup();
        ILoginPanel::SetProvider({});
        VersionTxtKeys::SetResolver({});
        engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // The same arguments give the same text, which lets tests compute a catalog's hash again later
    // and get the value that was served.
    std::string CatalogText(const std::string& resVersion, const std::vector<Bundle>& bundles, const std::string& locator = "Main") const {
        nlohmann::json jsonBundles = nlohmann::json::array();
        nlohmann::json assets = nlohmann::json::array();
        int i = 0;
        for (const auto& b : bundles) {
            // 31 zeros plus the bundle's position: the first ends in 1, the second in 2. This
            // gives 32 characters for up to nine bundles in a catalog.
            std::string hash = std::string(31, '0') + std::to_string(++i);
            nlohmann::json options = {{"bundleSize", b.declaredSize}, {"bundleName", b.name}, {"hash", hash}};
            // Merged last, so a bundle's own options such as "crc" or "timeout" are added to the
            // defaults or replace them.
            options.update(b.options);
            // The address holds "res_ver_flag" where the version belongs; the requests counted by
            // the tests arrive under the version, for example "/2.0/a.bundle".
            jsonBundles.push_back({{"key", b.name + ".bundle"},
                                   {"internalId", m_Server.Url("/res_ver_flag/" + (b.file.empty() ? b.name + ".bundle" : b.file))},
                                   {"provider", AssetBundleHotfixProvider::kProviderId},
                                   {"options", options}});
            // Each bundle carries one asset, "a_asset" for bundle "a", under the "hotfix" label.
            // Locating that key later shows whether this catalog is in use.
            assets.push_back({{"keys", {b.name + "_asset"}}, {"labels", {"hotfix"}}, {"type", "text"}, {"bundle", b.name + ".bundle"},
                              {"provider", "engine.content.BundledAssetProvider"}});
        }
        nlohmann::json j = {{"m_LocatorId", locator}, {"m_PlayerVersion", "1.0.0"}, {"m_ResVersion", resVersion},
                            {"m_UseRemoteAsset", true}, {"bundles", jsonBundles}, {"assets", assets}};
        return j.dump();
    }

    // Puts a content version on the server: its catalog, the catalog's hash, its bundles.
    void ServeVersion(const std::string& version, const std::vector<Bundle>& bundles, bool catalogAnswers = true) {
        // The hash is served even when the catalog is withheld. The check then finds a new
        // version, and the failure comes later, when the catalog itself is fetched.
        std::string text = CatalogText(version, bundles);
        if (catalogAnswers) m_Server.Put("/" + version + "/catalog.json", text);
        m_Server.Put("/" + version + "/catalog.hash", engine::Hash128::Compute(text).ToString());
        // Served under the bundle's name and not under the file member, so an address that differs
        // from the key has nothing behind it.
        for (const auto& b : bundles) m_Server.Put("/" + version + "/" + b.name + ".bundle", BundleBytes(b.name));
    }
    // A second catalog without bundles, named "Extra".
    void ServeExtra(const std::string& version, bool catalogAnswers = true) {
        // Uses another locator name and other file names than the main catalog, so one of the two
        // can fail while the other updates.
        std::string text = CatalogText(version, {}, "Extra");
        if (catalogAnswers) m_Server.Put("/" + version + "/extra.json", text);
        m_Server.Put("/" + version + "/extra.hash", engine::Hash128::Compute(text).ToString());
    }
    static nlohmann::json CatalogEntry(const std::string& key, const std::string& file, const std::string& remoteHash) {
        // The two hash dependencies are ordered: the address on the server first, then the copy
        // kept in persistent storage.
        return {{"key", key},
                {"internalId", "{ContentPath}/" + file + ".json"},
                {"provider", "engine.content.ContentCatalogProvider"},
                {"dependencies",
                 {{{"internalId", remoteHash}, {"provider", "engine.content.TextDataProvider"}},
                  {{"internalId", "{PersistentPath}/catalogs/" + file + ".hash"}, {"provider", "engine.content.TextDataProvider"}}}}};
    }
    // The bytes depend on the name alone, so a bundle written to the device by a test matches the
    // one on the server.
    static std::string BundleBytes(const std::string& name) { return BuildBundle(name, {{name + "_asset", "text", "bytes of " + name}}); }

    // Starts the client on content version `local` as the start-up does.
    void StartClient(const std::string& local, const std::vector<Bundle>& bundles = {}, bool withExtra = false,
                     bool disableCatalogUpdateOnStart = false) {
        ServeVersion(local, bundles);
        // The local catalog is both shipped with the player and served, with identical text, so
        // both sides agree on the hash at the start.
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "catalog.json", CatalogText(local, bundles));
        nlohmann::json catalogs = nlohmann::json::array({CatalogEntry("Main", "catalog", m_Server.Url("/res_ver_flag/catalog.hash"))});
        if (withExtra) {
            ServeExtra(local);
            testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "extra.json", CatalogText(local, {}, "Extra"));
            catalogs.push_back(CatalogEntry("Extra", "extra", m_Server.Url("/res_ver_flag/extra.hash")));
        }
        nlohmann::json settings = {
            {"catalogs", catalogs},
            {"disableCatalogUpdateOnStart", disableCatalogUpdateOnStart},
            {"isLocalCatalogInBundle", false}};
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "settings.json", settings.dump());
        // The first start installs the local version through the catalog hash's address.
        AddressableManager::CheckResVersion = local;
        // The operation is not released automatically, because its status and error are still read
        // below before the explicit Release.
        auto init = AddressableManager::InitializeAsync(false);
        ASSERT_TRUE(WaitFor([&] { return init.IsDone(); }));
        ASSERT_EQ(init.Status(), AsyncOperationStatus::Succeeded) << init.ErrorMessage();
        init.Release();
        AddressableManager::CheckResVersion.clear();
        ASSERT_EQ(AddressableManager::ResVersion(), local);
        // Removes the traces of the start, so the preference, the events and the log seen by a
        // test come from the update. The server's request counts are kept: the start has already
        // fetched the local version's hash once.
        engine::PlayerPrefs::DeleteKey(VersionProcedure::kLoadingHotfixKey);
        m_Bus.clear();
        m_Player.log().Clear();
    }

    // Start runs the routine up to its first wait, so one that has nothing to wait for is done
    // when this returns.
    void Run(engine::Routine routine) { m_Run = engine::Routines::Start(std::move(routine)); }
    bool RunUntil(const std::function<bool()>& done) { return WaitFor([&] { return done(); }); }
    bool Finished() { return RunUntil([this] { return m_Run.IsDone(); }); }
    // Also stops when the routine ends, so an update that finishes without a dialog fails the test
    // at once instead of using up the waiting time.
    bool DialogShown() { return RunUntil([this] { return m_Panel.dialogShown() || m_Run.IsDone(); }) && m_Panel.dialogShown(); }
    int Requests(const std::string& version, const std::string& file) { return m_Server.Requests("/" + version + "/" + file); }
    // Asks the active catalogs for the key without loading a bundle, which makes it a cheap probe
    // for the catalog version in force.
    bool Locates(const std::string& key) {
        std::vector<engine::content::ResourceLocationPtr> found;
        return Content::Locate(key, {}, found);
    }

    HeadlessLoginPanel m_Panel;
    std::vector<std::string> m_Bus;
    std::vector<DownloadEnd> m_Ends;
    engine::RoutineHandle m_Run;
};

TEST_F(ContentUpdateTest, SameOrEmptyVersionDoesNoCatalogWork) {
    StartClient("1.0");
    for (const char* offered : {"1.0", ""}) {
        SCOPED_TRACE(offered);
        ContentHotUpdate update(offered, 3);
        Run(update.CheckResUpdate());
        // No frame is stepped here: with the same or an empty version the routine ends within its
        // first run.
        ASSERT_TRUE(m_Run.IsDone());
    }
    EXPECT_TRUE(m_Bus.empty());
    // The single request stems from StartClient.
    EXPECT_EQ(Requests("1.0", "catalog.hash"), 1);
    EXPECT_FALSE(m_Player.log().Contains("CheckResUpdate Loop In"));
}

TEST_F(ContentUpdateTest, CheckThatFindsNothingEndsWithoutDialogOrReload) {
    StartClient("1.0");
    // The new version's catalog hash equals the one on the device.
    m_Server.Put("/2.0/catalog.hash", engine::Hash128::Compute(CatalogText("1.0", {})).ToString());
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(Finished());
    // The check starts and ends with success, but without "reloaded" or "audio" in between, as no
    // content changed.
    EXPECT_EQ(m_Bus, (std::vector<std::string>{"start", "end:1"}));
    EXPECT_FALSE(m_Panel.dialogShown());
    EXPECT_EQ(AddressableManager::ResVersion(), "1.0");
    EXPECT_TRUE(AddressableManager::CheckResVersion.empty());
    EXPECT_TRUE(m_Player.log().Contains("CheckResUpdate Loop Out"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VersionProcedure::kLoadingHotfixKey));
}

TEST_F(ContentUpdateTest, FailedCheckEndsWithFailedStatusAndKeepsContent) {
    struct Case {
        const char* name;
        const char* version;
        const char* hash;  // null: nothing served
    };
    // Each case has its own version, so no hash served for an earlier case can answer a later one.
    // With a null hash nothing is put on the server and the request gets 404.
    const Case cases[] = {
        {"no hash on the server", "2.0", nullptr},
        {"not a hash", "2.1", "<html>oops</html>"},
        {"empty hash", "2.2", ""},
    };
    StartClient("1.0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Ends.clear();
        if (c.hash) m_Server.Put(std::string("/") + c.version + "/catalog.hash", c.hash);
        ContentHotUpdate update(c.version, 3);
        Run(update.CheckResUpdate());
        ASSERT_TRUE(Finished());
        ASSERT_EQ(m_Ends.size(), 1u);
        EXPECT_EQ(m_Ends[0].status, AsyncOperationStatus::Failed);
        EXPECT_TRUE(m_Ends[0].hasException);
        EXPECT_FALSE(m_Panel.dialogShown());
        EXPECT_EQ(AddressableManager::ResVersion(), "1.0");
        const auto errors = m_Player.log().Texts(engine::LogType::Error);
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& t) { return t.rfind("Catalog check failed: ", 0) == 0; }));
    }
    // The one fetch was made by the start; three failed checks did not load the local catalog
    // again.
    EXPECT_EQ(Requests("1.0", "catalog.json"), 1);
}

TEST_F(ContentUpdateTest, HotUpdateDownloadsMissingBundlesAndSwitchesVersion) {
    StartClient("1.0");
    ServeVersion("2.0", {{"a", 300}, {"b", 200}});
    RecordingBugly bugly;
    Bugly::BuglyManager::set_buglySystem(&bugly);
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(Finished());
    Bugly::BuglyManager::set_buglySystem(nullptr);
    EXPECT_EQ(bugly.data, (std::vector<std::string>{"resversion=2.0"}));
    // 500 bytes to fetch show as 0.01 MB.
    ASSERT_FALSE(m_Panel.tips().empty());
    // The total of 0.01 is fixed, while the fetched part may show as 0.00 or 0.01, depending on
    // when a frame samples it.
    for (const auto& tip : m_Panel.tips()) EXPECT_TRUE(std::regex_match(tip, std::regex(R"(head \d{1,3}% body 0\.0[01]/0\.01)"))) << tip;
    // The content is reloaded before the end is announced, so listeners to the end event already
    // see the new version.
    EXPECT_EQ(m_Bus, (std::vector<std::string>{"start", "reloaded", "audio", "end:1"}));
    EXPECT_EQ(AddressableManager::ResVersion(), "2.0");
    // Both the value in memory and the stored preference must change, or the next start would
    // begin from the old version.
    EXPECT_EQ(engine::PlayerPrefs::GetString(AddressableManager::kResVersionCacheKey), "2.0");
    // The completion mark holds the version for which all bundles were fetched. The failure tests
    // below rely on it being absent while something is missing.
    EXPECT_EQ(engine::PlayerPrefs::GetString(VersionProcedure::kLoadingHotfixKey), AddressableManager::Version());
    EXPECT_TRUE(m_Player.log().Contains("write cache loading hotfix version " + AddressableManager::Version()));
    EXPECT_EQ(Requests("2.0", "a.bundle"), 1);
    EXPECT_EQ(Requests("2.0", "b.bundle"), 1);
    EXPECT_TRUE(Locates("a_asset"));
    EXPECT_FALSE(update.revertVersion());
    EXPECT_FALSE(m_Panel.dialogShown());
    // Progress stays within the bar and ends full.
    ASSERT_FALSE(m_Panel.progress().empty());
    for (float p : m_Panel.progress()) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    EXPECT_TRUE(AddressableManager::CheckResVersion.empty());
}

// The start's setting holds the start to its cached catalog; the update still fetches the
// new catalog and its bundles instead of switching to a version it never loaded.
TEST_F(ContentUpdateTest, HotUpdateFetchesTheNewCatalogWithUpdatesDisabledOnStart) {
    // The last argument sets "disableCatalogUpdateOnStart" in the settings file.
    StartClient("1.0", {}, false, true);
    ServeVersion("2.0", {{"a", 300}});
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Requests("2.0", "catalog.json"), 1);
    EXPECT_EQ(Requests("2.0", "a.bundle"), 1);
    EXPECT_TRUE(Locates("a_asset"));
    EXPECT_EQ(AddressableManager::ResVersion(), "2.0");
    EXPECT_EQ(m_Bus, (std::vector<std::string>{"start", "reloaded", "audio", "end:1"}));
}

TEST_F(ContentUpdateTest, EveryBundleAlreadyPresentReloadsWithSizeZero) {
    StartClient("1.0");
    ServeVersion("2.0", {{"a", 300}});
    // Lies where the client keeps downloaded bundles, so the size still to fetch is zero although
    // the catalog declares 300 bytes.
    m_Player.WritePersistent("remoteabs/a.bundle", BundleBytes("a"));
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(m_Bus, (std::vector<std::string>{"start", "reloaded", "audio", "end:1"}));
    ASSERT_EQ(m_Ends.size(), 1u);
    // With nothing to download, the end message names the bundle provider and the size 0.
    EXPECT_NE(m_Ends[0].message.find(AssetBundleHotfixProvider::kProviderId), std::string::npos);
    EXPECT_NE(m_Ends[0].message.find("0"), std::string::npos);
    // The catalog is new, yet the bundle is not requested, because it is already on the device.
    EXPECT_EQ(Requests("2.0", "a.bundle"), 0);
    EXPECT_EQ(AddressableManager::ResVersion(), "2.0");
    // Nothing was missing: the download counts as complete.
    EXPECT_EQ(engine::PlayerPrefs::GetString(VersionProcedure::kLoadingHotfixKey), AddressableManager::Version());
}

TEST_F(ContentUpdateTest, WifiDialogOnlyAboveTenMegabytesOffWifi) {
    struct Case {
        std::int64_t bytes;
        engine::NetworkReachability network;
        bool dialog;
    };
    // The first two cases sit just below and above 10 MB on mobile data. The third repeats the
    // larger size on Wi-Fi, where no question is asked.
    const Case cases[] = {
        {static_cast<std::int64_t>(9.99 * kMB), engine::NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {static_cast<std::int64_t>(10.01 * kMB), engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {static_cast<std::int64_t>(10.01 * kMB), engine::NetworkReachability::ReachableViaLocalAreaNetwork, false},
    };
    StartClient("1.0");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A new version and a new bundle name per case: a bundle fetched by an earlier case would
        // count as present and make the size zero.
        const std::string version = "2." + std::to_string(++n);
        ServeVersion(version, {{"big" + std::to_string(n), c.bytes}});
        engine::Application::set_internetReachability(c.network);
        m_Panel.Clear();
        ContentHotUpdate update(version, 3);
        Run(update.CheckResUpdate());
        if (c.dialog) {
            ASSERT_TRUE(DialogShown());
            EXPECT_EQ(m_Panel.current()->body.find("[Login_dec12]"), 0u);
            // No byte is fetched while the question is open; the download waits for the
            // confirmation.
            EXPECT_EQ(Requests(version, "big" + std::to_string(n) + ".bundle"), 0);
            EXPECT_TRUE(m_Panel.ClickConfirm());
        }
        ASSERT_TRUE(Finished());
        EXPECT_EQ(m_Panel.dialogs().size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(AddressableManager::ResVersion(), version);
    }
}

TEST_F(ContentUpdateTest, BundleFailingFourTimesEndsThePassAndRetryFetchesOnlyWhatIsMissing) {
    StartClient("1.0");
    ServeVersion("2.0", {{"a", 300}, {"b", 200}});
    // Four failures use up the first request and the three re-issues allowed by the 3 passed
    // below. A fifth request would succeed.
    m_Server.Put("/2.0/a.bundle", ContentServer::File{BundleBytes("a"), 4});
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(m_Panel.current()->body, "[Hotfix_download_error]");
    EXPECT_EQ(Requests("2.0", "a.bundle"), 4);
    // The failure of one bundle does not stop the other from being fetched in the same pass.
    EXPECT_EQ(Requests("2.0", "b.bundle"), 1);
    ASSERT_EQ(m_Ends.size(), 1u);
    EXPECT_EQ(m_Ends[0].status, AsyncOperationStatus::Failed);
    // A failed bundle is reported through the message, without an exception, unlike a failed
    // catalog check or update.
    EXPECT_FALSE(m_Ends[0].hasException);
    const std::string head = "file:a.bundle:";
    // The message starts with the bundle's key; the remainder is the error text, which is limited
    // in length.
    ASSERT_EQ(m_Ends[0].message.rfind(head, 0), 0u) << m_Ends[0].message;
    const std::string error = m_Ends[0].message.substr(head.size());
    EXPECT_LE(error.size(), ContentHotUpdate::kMaxErrorChars);
    EXPECT_FALSE(error.empty());
    // Not switched and not marked complete while a bundle is missing.
    EXPECT_EQ(AddressableManager::ResVersion(), "1.0");
    EXPECT_EQ(engine::PlayerPrefs::GetString(AddressableManager::kResVersionCacheKey), "1.0");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VersionProcedure::kLoadingHotfixKey));

    EXPECT_TRUE(m_Panel.ClickConfirm());
    ASSERT_TRUE(Finished());
    // The retry asks once more for "a", now answered, while "b" stays at one request because its
    // file is already on disk.
    EXPECT_EQ(Requests("2.0", "a.bundle"), 5);
    EXPECT_EQ(Requests("2.0", "b.bundle"), 1);
    EXPECT_EQ(AddressableManager::ResVersion(), "2.0");
    EXPECT_EQ(engine::PlayerPrefs::GetString(VersionProcedure::kLoadingHotfixKey), AddressableManager::Version());
}

// Each refused bundle logs why, once: a missing file, a CRC mismatch and a time-out read apart.
TEST_F(ContentUpdateTest, RefusedBundlesLogTheirCausesOnce) {
    StartClient("1.0");
    // Declares the true sizes, so each bundle fails for its intended cause and not for a size that
    // does not fit.
    auto size = [](const char* name) { return static_cast<std::int64_t>(BundleBytes(name).size()); };
    // Three causes in one pass: "gone" is in the catalog but removed from the server, "crc"
    // declares a checksum its bytes do not have, and "slow" has a short timeout while its reply
    // stalls.
    ServeVersion("2.0", {{"gone", size("gone")}, {"crc", size("crc"), "", {{"crc", 1}}}, {"slow", size("slow"), "", {{"timeout", 1}}}});
    m_Server.Remove("/2.0/gone.bundle");
    m_Server.Put("/2.0/slow.bundle", ContentServer::File{BundleBytes("slow"), 0, true});
    // With 0 re-issues each bundle fails at its first request, and the pass ends after one round.
    ContentHotUpdate update("2.0", 0);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(DialogShown());
    struct Case {
        const char* key;
        const char* cause;
    };
    for (const Case& c : {Case{"gone.bundle", "404"}, Case{"crc.bundle", "CRC Mismatch"}, Case{"slow.bundle", "Request timeout"}}) {
        SCOPED_TRACE(c.key);
        const std::string head = std::string("bundle download ") + c.key + " failed: ";
        const auto errors = m_Player.log().Texts(engine::LogType::Error);
        // Counts the matching lines instead of looking for one, so a cause logged twice fails the
        // test.
        const auto lines = std::count_if(errors.begin(), errors.end(), [&](const std::string& t) { return t.rfind(head, 0) == 0; });
        EXPECT_EQ(lines, 1);
        auto line = std::find_if(errors.begin(), errors.end(), [&](const std::string& t) { return t.rfind(head, 0) == 0; });
        ASSERT_NE(line, errors.end());
        EXPECT_NE(line->find("caused by: "), std::string::npos) << *line;
        EXPECT_NE(line->find(c.cause), std::string::npos) << *line;
    }
}

TEST_F(ContentUpdateTest, BundleAddressThatNamesNoCatalogKeyFailsThePass) {
    StartClient("1.0");
    // The key is "a.bundle" but the address ends in "renamed.bundle". The lookup goes by the
    // address's file name, finds no location under it, and the pass fails.
    ServeVersion("2.0", {{"a", 300, "renamed.bundle"}});
    ContentHotUpdate update("2.0", 0);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(DialogShown());
    ASSERT_EQ(m_Ends.size(), 1u);
    EXPECT_EQ(m_Ends[0].status, AsyncOperationStatus::Failed);
    EXPECT_EQ(m_Ends[0].message, "file:renamed.bundle:No bundle location for key renamed.bundle.");
    EXPECT_EQ(AddressableManager::ResVersion(), "1.0");
}

TEST_F(ContentUpdateTest, FailedCatalogUpdateRevertsThenRetries) {
    StartClient("1.0");
    ServeVersion("2.0", {{"a", 300}}, false);  // the hash answers, the catalog does not
    // Set beforehand, so that its absence further down proves that the update removed it.
    engine::PlayerPrefs::SetString(VersionProcedure::kLoadingHotfixKey, AddressableManager::Version());
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(m_Panel.current()->body, "[Hotfix_download_error]");
    ASSERT_EQ(m_Ends.size(), 1u);
    EXPECT_EQ(m_Ends[0].status, AsyncOperationStatus::Failed);
    EXPECT_TRUE(m_Ends[0].hasException);
    EXPECT_TRUE(m_Player.log().Contains("RevertVersion Loop Out"));
    // The flag is false again once the rollback is through; a rollback still pending would leave
    // it true.
    EXPECT_FALSE(update.revertVersion());
    EXPECT_EQ(AddressableManager::ResVersion(), "1.0");
    EXPECT_EQ(engine::PlayerPrefs::GetString(AddressableManager::kResVersionCacheKey), "1.0");
    // Cleared before the catalogs changed, so an interrupted update is finished next start.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VersionProcedure::kLoadingHotfixKey));
    // The new catalog's asset is unknown, so the old catalog is still the active one.
    EXPECT_FALSE(Locates("a_asset"));

    // Same version and same bundles give the same text and hash as before; what changes is that
    // the catalog now answers.
    ServeVersion("2.0", {{"a", 300}});
    EXPECT_TRUE(m_Panel.ClickConfirm());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(AddressableManager::ResVersion(), "2.0");
    EXPECT_TRUE(Locates("a_asset"));
    // The retry runs the whole update again from the check and not just the failed step.
    EXPECT_EQ(std::count(m_Bus.begin(), m_Bus.end(), "start"), 2);
}

TEST_F(ContentUpdateTest, CatalogUpdatedBeforeAnotherFailedIsBroughtBack) {
    StartClient("1.0", {}, true);
    ServeVersion("2.0", {{"a", 300}});
    // The second catalog announces a change through its hash but cannot be fetched, so the update
    // fails with one catalog already switched.
    ServeExtra("2.0", false);
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(m_Panel.current()->body, "[Hotfix_download_error]");
    // Main had switched to 2.0; the revert loaded the local version's catalog again.
    EXPECT_EQ(Requests("2.0", "catalog.json"), 1);
    // Once from the start, once from the rollback.
    EXPECT_EQ(Requests("1.0", "catalog.json"), 2);
    EXPECT_FALSE(Locates("a_asset"));
    EXPECT_FALSE(update.revertVersion());
    EXPECT_EQ(AddressableManager::ResVersion(), "1.0");
    // Bundles are not requested until the catalogs have all been updated.
    EXPECT_EQ(Requests("2.0", "a.bundle"), 0);
}

TEST_F(ContentUpdateTest, RevertThatCannotCheckShowsTheCheckErrorDialogUntilItCan) {
    StartClient("1.0", {}, true);
    ServeVersion("2.0", {{"a", 300}});
    ServeExtra("2.0", false);
    // The local version's hashes stop answering: the revert cannot tell where the catalogs are.
    m_Server.Put("/1.0/catalog.hash", ContentServer::File{engine::Hash128::Compute(CatalogText("1.0", {})).ToString(), 1000});
    ContentHotUpdate update("2.0", 3);
    Run(update.CheckResUpdate());
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(m_Panel.current()->body, "[Login_Errors1]");
    EXPECT_TRUE(update.revertVersion());
    // The rollback has not happened yet, so the catalog of 2.0 is still active and its asset can
    // be located.
    EXPECT_TRUE(Locates("a_asset"));

    // Put replaces the entry together with its outstanding failures, so the next check of the
    // local version succeeds.
    m_Server.Put("/1.0/catalog.hash", engine::Hash128::Compute(CatalogText("1.0", {})).ToString());
    EXPECT_TRUE(m_Panel.ClickConfirm());
    // Waits for the flag and not for the dialog, because the rollback has to be complete before
    // the asset is looked up.
    ASSERT_TRUE(RunUntil([&] { return !update.revertVersion(); }));
    EXPECT_FALSE(Locates("a_asset"));
    ASSERT_TRUE(DialogShown());
    // With the rollback done, the failed update itself is reported, with the same dialog as when a
    // rollback works at the first attempt.
    EXPECT_EQ(m_Panel.current()->body, "[Hotfix_download_error]");
}

TEST_F(ContentUpdateTest, UnfinishedDownloadRoadKeepsTheVersion) {
    // The installed catalog lists a bundle that the start does not download, which is the state an
    // interrupted update leaves behind.
    StartClient("1.0", {{"a", 300}});
    ContentUpdateRoad::Install();
    auto procedure = engine::Object::Create<VersionProcedure>();
    auto road = UpdateRoads::Content();
    Run(road->UpdateContent(*procedure, ContentUpdateMode::CompleteDownload));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Requests("1.0", "a.bundle"), 1);
    EXPECT_EQ(AddressableManager::ResVersion(), "1.0");
    EXPECT_EQ(engine::PlayerPrefs::GetString(VersionProcedure::kLoadingHotfixKey), AddressableManager::Version());
    // There is no "start" entry, unlike in the runs through CheckResUpdate, but the reload and the
    // end are announced as usual.
    EXPECT_EQ(m_Bus, (std::vector<std::string>{"reloaded", "audio", "end:1"}));
    // The road is registered globally, so it is taken out again to keep later tests from
    // inheriting it.
    UpdateRoads::SetContent(nullptr);
    engine::Object::DestroyImmediate(procedure);
}

TEST_F(ContentUpdateTest, VersionCheckOfferingNewerContentRunsTheHotUpdate) {
    StartClient("1.0.0.1", {{"a", 300}});
    ServeVersion("1.0.0.2", {{"a", 300}, {"b", 200}});
    // One of the two bundles of the new version is already on the device, so the update has just
    // the other to fetch.
    m_Player.WritePersistent("remoteabs/a.bundle", BundleBytes("a"));
    nlohmann::json reply = {{"code", 1}, {"msg", ""}, {"time", 1700000000000},
                            {"data", {{"app_ver", engine::Application::version()}, {"res_ver", "1.0.0.2"}}}};
    m_Server.Put("/version", reply.dump());
    Corvane::Addressable::BuiltinConfig::Instance()->m_UpdateUrl = m_Server.Url("/version");
    ContentUpdateRoad::Install();
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("NoStartups");
    auto* procedure = engine::Object::Create<VersionProcedure>();
    // Runs the full procedure: it asks the server for the version, learns of the newer content and
    // hands over to the installed content road.
    Run(procedure->Execute(*manager));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(procedure->updateType(), 2);
    EXPECT_EQ(AddressableManager::ResVersion(), "1.0.0.2");
    // The request counts show that the bundle on the device was reused and the missing one fetched
    // once.
    EXPECT_EQ(Requests("1.0.0.2", "a.bundle"), 0);
    EXPECT_EQ(Requests("1.0.0.2", "b.bundle"), 1);
    EXPECT_TRUE(Locates("b_asset"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(VersionProcedure::kLoadingHotfixKey), AddressableManager::Version());
    UpdateRoads::SetContent(nullptr);
    engine::Object::DestroyImmediate(procedure);
}

}  // namespace
}  // namespace CV
