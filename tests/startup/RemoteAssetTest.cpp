// The scripts' remote-content entry points over module labels (bundles of a catalog under
// "/remote/") and preload labels (a file list from the preload endpoint), against a real
// server on 127.0.0.1.
#include <optional>

#include "RemoteTestSupport.h"
#include "engine/content/ContentCatalogData.h"
#include "startup/remote/RemoteBundleProviders.h"
#include "startup/remote/RemotePreloadProvider.h"

namespace {

using namespace Corvane::Addressable;
using engine::content::Content;
using engine::content::ContentCatalogData;
using startup_testing::ContentServer;

// Records what a callback was told and how often it ran. An empty value means "not called yet",
// which differs from a call with false. The callback writes through this object's address, so the
// Reply must stay in place for as long as the callback may still run.
struct Reply {
    std::optional<std::pair<std::string, bool>> value;
    int calls = 0;
    AddressableManager::RemoteCallback Callback() {
        return [this](const std::string& label, bool ok) {
            value = {label, ok};
            ++calls;
        };
    }
};

class RemoteAssetTest : public startup_testing::RemoteFixture {
protected:
    RemoteAssetTest() {
        RegisterRemoteOptionReaders();
        RegisterRemoteBundleProviders(Content::GetResourceManager());
        // Two downloads may run at once here; the cancel test sets up the queue again with one.
        HttpWebRequestQueue::Init(2, 1024, 0, 10000);
    }

    // A catalog whose labels hold one asset in each of the given bundles; a bundle file
    // "x.bundle" lies at the server's "/remote/x.bundle" with `size` bytes.
    void AddCatalog(const std::vector<std::tuple<std::string, std::vector<std::string>>>& labels,
                    const std::map<std::string, std::size_t>& sizes) {
        nlohmann::json catalog = {{"m_LocatorId", "Main"}, {"bundles", nlohmann::json::array()}, {"assets", nlohmann::json::array()}};
        for (const auto& [name, size] : sizes) {
            catalog["bundles"].push_back({{"key", name},
                                          {"internalId", m_Server.Url("/remote/" + name)},
                                          {"provider", AssetBundleRemoteModuleProvider()},
                                          {"options", {{"bundleSize", size}}}});
            // The body is the first letter of the name repeated, so "a.bundle" with 3000 is 3000
            // times 'a'. Bundles with different first letters can therefore be told apart on disk.
            if (!m_Server.Requests("/remote/" + name)) m_Bodies[name] = std::string(size, name[0]);
        }
        // The counter runs on across labels so that asset keys stay unique: "ui" with one bundle
        // and "map" with two give asset0, asset1 and asset2, even where two of them share a
        // bundle.
        int n = 0;
        for (const auto& [label, bundles] : labels)
            for (const auto& bundle : bundles)
                catalog["assets"].push_back({{"keys", {"asset" + std::to_string(n++)}}, {"labels", {label}}, {"type", "text"}, {"bundle", bundle},
                                             {"provider", "Corvane.Addressable.BundledAssetRemoteModuleProvider"}});
        ContentCatalogData data;
        data.Read(catalog);
        Content::AddResourceLocator(data.CreateLocator());
    }
    static const char* AssetBundleRemoteModuleProvider() { return "Corvane.Addressable.AssetBundleRemoteModuleProvider"; }
    // With stall set the server holds the reply until Release is called for that path, which lets
    // a test look at a download while it is under way.
    void Serve(const std::string& name, bool stall = false) {
        m_Server.Put("/remote/" + name, ContentServer::File{m_Bodies[name], 0, stall});
    }
    // Drives a size check to its answer. False means either that the callback reported failure or
    // that no answer came before WaitFor gave up.
    bool CheckSize(const std::string& label) {
        Reply reply;
        AddressableManager::CheckRemoteAssetSizeAsync(label, reply.Callback());
        return WaitFor([&] { return reply.value.has_value(); }) && reply.value->second;
    }

    std::map<std::string, std::string> m_Bodies;
};

TEST_F(RemoteAssetTest, RemoteContentOffAnswersDefaultsAndNeverCallsBack) {
    AddressableManager::UseRemoteAsset = false;
    AddCatalog({{"ui", {"a.bundle"}}}, {{"a.bundle", 100}});
    Serve("a.bundle");
    Reply size, download;
    AddressableManager::InitRemoteAssetHttpWebQueueParams(0, 0, 0, 0);  // not even checked
    AddressableManager::SetParamsString("pre_1", "http://127.0.0.1:1/list;5");
    AddressableManager::CheckRemoteAssetSizeAsync("ui", size.Callback());
    AddressableManager::DownloadRemoteAssetAsync("ui", download.Callback());
    AddressableManager::ClearDownloadRemoteAsset("ui");
    AddressableManager::ClearRemoteAssetHttpWebRequest();
    // Stepping gives a late callback its chance to arrive; without it the zero below would prove
    // little.
    m_Player.Step(30);
    EXPECT_EQ(size.calls + download.calls, 0);
    EXPECT_EQ(AddressableManager::GetFeatureString("pre_1"), "");
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("ui"), 0);
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetProgress("ui"), 0.0f);
    EXPECT_FALSE(AddressableManager::IsDownloadRemoteAssetHanderActive("ui"));
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetCount("ui"), 0);
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetCompletedCount("ui"), 0);
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetCompletedSize("ui"), 0);
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetFailedMessage("ui"), "");
    EXPECT_TRUE(HttpWebRequestQueue::IsInit());  // untouched by the gated clear
    EXPECT_EQ(m_Server.Requests("/remote/a.bundle"), 0);
}

TEST_F(RemoteAssetTest, ProviderKindFollowsTheLabel) {
    // The name before the underscore decides, not the number suffix: "lua_1" gets a preload
    // provider, "ui_10" does not.
    EXPECT_NE(std::dynamic_pointer_cast<RemotePreloadProvider>(AddressableManager::GetRemoteAssetProvider("lua_1")), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<RemotePreloadProvider>(AddressableManager::GetRemoteAssetProvider("ui_10")), nullptr);
    // One label keeps one provider object, so what a size check learns is still there for the
    // download that follows.
    EXPECT_EQ(AddressableManager::GetRemoteAssetProvider("ui"), AddressableManager::GetRemoteAssetProvider("ui"));
}

TEST_F(RemoteAssetTest, ModuleLabelDownloadsItsRemoteBundles) {
    AddCatalog({{"ui", {"a.bundle", "b.bundle"}}}, {{"a.bundle", 3000}, {"b.bundle", 5000}});
    Serve("a.bundle");
    Serve("b.bundle");
    Reply download;
    AddressableManager::DownloadRemoteAssetAsync("ui", download.Callback());
    // There is no wait before this line, so the refusal must come from inside the call itself.
    EXPECT_EQ(download.value, (std::pair<std::string, bool>{"ui", false}));  // size not known yet
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "Remote Module Asset [ui] DownloadSize Not Init !"));

    ASSERT_TRUE(CheckSize("ui"));
    // 3000 + 5000, as neither file is on disk yet.
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("ui"), 8000);
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetProgress("ui"), 0.0f);
    // These are read inside the callback because the label's counters are cleared right after it
    // returns; outside it they would already be gone.
    std::optional<std::int64_t> sizeInCallback;
    std::string failedInCallback = "unset";
    // Forget the refusal above, or the wait below would end at once on the old value.
    download = {};
    AddressableManager::DownloadRemoteAssetAsync("ui", [&](const std::string& label, bool ok) {
        download.value = {label, ok};
        sizeInCallback = AddressableManager::GetDownloadRemoteAssetCompletedSize("ui");
        failedInCallback = AddressableManager::GetDownloadRemoteAssetFailedMessage("ui");
    });
    ASSERT_TRUE(WaitFor([&] { return download.value.has_value(); }));
    EXPECT_EQ(download.value, (std::pair<std::string, bool>{"ui", true}));
    EXPECT_EQ(sizeInCallback, 8000);
    EXPECT_EQ(failedInCallback, "");
    EXPECT_EQ(ReadAll(RemoteAbs("a.bundle")), m_Bodies["a.bundle"]);
    EXPECT_EQ(ReadAll(RemoteAbs("b.bundle")), m_Bodies["b.bundle"]);
    // Cleared after the callback: what arrived no longer counts as missing.
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetCount("ui"), 0);
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("ui"), 0);
    // Nothing left to fetch reads as complete, whereas the same call gave 0 while 8000 bytes were
    // missing.
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetProgress("ui"), 1.0f);
}

TEST_F(RemoteAssetTest, BundlesAlreadyInRemoteabsNeedNoDownload) {
    AddCatalog({{"ui", {"a.bundle"}}}, {{"a.bundle", 3000}});
    // Four bytes stand where the catalog says 3000. Presence alone decides whether a bundle is
    // missing; its length is not compared.
    m_Player.WritePersistent("remoteabs/a.bundle", "copy");
    ASSERT_TRUE(CheckSize("ui"));
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("ui"), 0);
    Reply download;
    AddressableManager::DownloadRemoteAssetAsync("ui", download.Callback());
    // With nothing to fetch, success is reported within the call, and the file is not even served
    // here.
    EXPECT_EQ(download.value, (std::pair<std::string, bool>{"ui", true}));
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "Remote Module Asset [ui] DownloadSize 0 !"));
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetProgress("ui"), 1.0f);
}

TEST_F(RemoteAssetTest, FileSharedWithAnotherLabelIsNotAwaited) {
    AddCatalog({{"ui", {"shared.bundle"}}, {"map", {"shared.bundle", "own.bundle"}}}, {{"shared.bundle", 4000}, {"own.bundle", 1000}});
    Serve("shared.bundle", true);
    Serve("own.bundle");
    ASSERT_TRUE(CheckSize("ui"));
    ASSERT_TRUE(CheckSize("map"));
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("map"), 5000);
    Reply ui, map;
    AddressableManager::DownloadRemoteAssetAsync("ui", ui.Callback());
    // Wait until the server really holds the request, so that "ui" owns the shared file before
    // "map" asks for it.
    ASSERT_TRUE(WaitFor([&] { return m_Server.Stalled("/remote/shared.bundle") == 1; }));
    AddressableManager::DownloadRemoteAssetAsync("map", map.Callback());
    ASSERT_TRUE(WaitFor([&] { return map.value.has_value(); }));
    // "map" finishes on own.bundle alone, while shared.bundle is still stalled for "ui".
    EXPECT_EQ(map.value, (std::pair<std::string, bool>{"map", true}));
    EXPECT_FALSE(ui.value.has_value());
    // Down from 5000 to 0 although the 4000 bytes of shared.bundle have not arrived: a file
    // another label is fetching does not count as missing.
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("map"), 0);
    m_Server.Release("/remote/shared.bundle");
    ASSERT_TRUE(WaitFor([&] { return ui.value.has_value(); }));
    EXPECT_TRUE(ui.value->second);
    // Both labels needed the file, yet it was requested once.
    EXPECT_EQ(m_Server.Requests("/remote/shared.bundle"), 1);
}

TEST_F(RemoteAssetTest, MissingFileFailsTheLabelWithItsCode) {
    AddCatalog({{"ui", {"gone.bundle", "a.bundle"}}}, {{"gone.bundle", 300}, {"a.bundle", 200}});
    // gone.bundle is in the catalog but is left off the server on purpose, so its request fails.
    Serve("a.bundle");
    ASSERT_TRUE(CheckSize("ui"));
    std::string failed;
    Reply download;
    AddressableManager::DownloadRemoteAssetAsync("ui", [&](const std::string& label, bool ok) {
        download.value = {label, ok};
        failed = AddressableManager::GetDownloadRemoteAssetFailedMessage("ui");
        // A failed file counts as completed too, so the count is 2, while the size adds up only
        // what arrived: 200 of 500.
        EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetCompletedCount("ui"), 2);
        EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetCompletedSize("ui"), 200);
    });
    ASSERT_TRUE(WaitFor([&] { return download.value.has_value(); }));
    EXPECT_EQ(download.value, (std::pair<std::string, bool>{"ui", false}));
    // One line for each failed file: its name, the error code and a newline.
    EXPECT_EQ(failed, "gone.bundle - 7\n");
    EXPECT_FALSE(Exists(RemoteAbs("gone.bundle")));
    // The next batch fetches only what is still missing.
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("ui"), 300);
}

TEST_F(RemoteAssetTest, ClearingDuringADownloadCancelsTheRestAndKeepsWhatArrived) {
    // The fixture has already set up the queue for two downloads; it is reset so that one at a
    // time applies and wait.bundle is still queued when the clear comes.
    HttpWebRequestQueue::Reset();
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);
    AddCatalog({{"ui", {"done.bundle", "run.bundle", "wait.bundle"}}}, {{"done.bundle", 100}, {"run.bundle", 200}, {"wait.bundle", 300}});
    Serve("done.bundle");
    Serve("run.bundle", true);
    Serve("wait.bundle");
    ASSERT_TRUE(CheckSize("ui"));
    Reply download;
    AddressableManager::DownloadRemoteAssetAsync("ui", download.Callback());
    // The next download starts on the download thread as the first ends, before the main
    // thread has heard of that end: wait for both.
    ASSERT_TRUE(WaitFor([&] {
        return m_Server.Stalled("/remote/run.bundle") == 1 &&
               AddressableManager::GetDownloadRemoteAssetCompletedCount("ui") == 1;
    }));
    EXPECT_TRUE(AddressableManager::IsDownloadRemoteAssetHanderActive("ui"));
    // One of three files is done, so progress lies above 0; the exact value depends on how it is
    // weighed and is not pinned.
    float progress = AddressableManager::GetDownloadRemoteAssetProgress("ui");
    EXPECT_GT(progress, 0.0f);
    EXPECT_LE(progress, 1.0f);

    AddressableManager::ClearDownloadRemoteAsset("ui");
    // One line for the running file and one for the queued file; done.bundle had finished and is
    // not cancelled.
    EXPECT_EQ(m_Player.log().Count("download ui error 21 : User Cancel Request"), 2u);
    EXPECT_EQ(AddressableManager::GetDownloadRemoteAssetCount("ui"), 0);
    // Checked without a step in between: the clear must empty the queue before it returns.
    EXPECT_EQ(HttpWebRequestQueue::ActiveCount() + HttpWebRequestQueue::QueuedCount(), 0);
    // Let the held reply go only after the cancel, then step, so that a late result would show up
    // as a callback or a file.
    m_Server.Release("/remote/run.bundle");
    m_Player.Step(30);
    EXPECT_EQ(download.calls, 0);
    EXPECT_EQ(ReadAll(RemoteAbs("done.bundle")), m_Bodies["done.bundle"]);
    EXPECT_FALSE(Exists(RemoteAbs("run.bundle")));
    EXPECT_FALSE(Exists(RemoteAbs("wait.bundle")));
    // 200 + 300; the 100 bytes of done.bundle are kept and not asked for again.
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("ui"), 500);
}

TEST_F(RemoteAssetTest, UnknownLabelHasNothingToDownload) {
    Reply size;
    AddressableManager::CheckRemoteAssetSizeAsync("nowhere", size.Callback());
    // No catalog was added. An unknown label is not an error: it answers success within the call,
    // with a size of 0.
    EXPECT_EQ(size.value, (std::pair<std::string, bool>{"nowhere", true}));
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("nowhere"), 0);
}

class RemotePreloadTest : public RemoteAssetTest {
protected:
    // Publishes a file list and points "pre_1" at it with 10 seconds. The "app_ver_flag" part of
    // RemoteUrl gets replaced by AppVersion, so with the default version one.bundle is fetched
    // from /files/1.2.0/one.bundle.
    void ServeList(const std::string& files, const std::string& app = "1.2.0") {
        m_Server.Put("/preload/list.json",
                     R"({"AppVersion": ")" + app + R"(", "ResVersion": "1.2.0.5", "RemoteUrl": ")" + m_Server.Url("/files/app_ver_flag") +
                         R"(", "Files": )" + files + "}");
        AddressableManager::SetParamsString("pre_1", m_Server.Url("/preload/list.json") + ";10");
    }
};

TEST_F(RemotePreloadTest, ParamsStringTakesAnAddressAndSeconds) {
    auto provider = std::static_pointer_cast<RemotePreloadProvider>(AddressableManager::GetRemoteAssetProvider("pre_1"));
    struct Case {
        const char* text;
        const char* url;
        int timeout;
    };
    // The rows build on each other, so their order matters. The first sets address and timeout,
    // the next four are malformed and must leave both as they were, and the last replaces both. A
    // valid text has exactly one semicolon with a number after it.
    const Case cases[] = {
        {"http://h/list;10", "http://h/list", 10},
        {"", "http://h/list", 10},
        {"http://x/list", "http://h/list", 10},
        {"http://x/list;1;2", "http://h/list", 10},
        {"http://x/list;ten", "http://h/list", 10},
        {"http://y/list;7", "http://y/list", 7},
    };
    for (const auto& c : cases) {
        AddressableManager::SetParamsString("pre_1", c.text);
        EXPECT_EQ(provider->Url(), c.url) << c.text;
        EXPECT_EQ(provider->Timeout(), c.timeout) << c.text;
    }
}

TEST_F(RemotePreloadTest, ListSizesAndDownloadsItsFiles) {
    // Three usable names and four that must be refused, since each name becomes a path under
    // remoteabs.
    ServeList(R"([{"ABName": "one.bundle", "Size": 1000}, {"ABName": "two.bundle", "Size": 2000}, {"ABName": "have.bundle", "Size": 64},
                  {"ABName": "../evil", "Size": 5}, {"ABName": "a/b", "Size": 5}, {"ABName": "", "Size": 5}, {"ABName": "..", "Size": 5}])");
    m_Server.Put("/files/1.2.0/one.bundle", std::string(1000, '1'));
    m_Server.Put("/files/1.2.0/two.bundle", std::string(2000, '2'));
    m_Player.WritePersistent("remoteabs/have.bundle", "already here");
    // App version and resource version joined by a semicolon; both are blank until the list has
    // been read.
    EXPECT_EQ(AddressableManager::GetFeatureString("pre_1"), ";");
    ASSERT_TRUE(CheckSize("pre_1"));
    EXPECT_EQ(AddressableManager::GetFeatureString("pre_1"), "1.2.0;1.2.0.5");
    // 1000 + 2000. have.bundle is on disk and adds nothing, though its 12 bytes differ from the
    // listed 64.
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("pre_1"), 3000);
    auto provider = std::static_pointer_cast<RemotePreloadProvider>(AddressableManager::GetRemoteAssetProvider("pre_1"));
    EXPECT_EQ(provider->Info().Files.size(), 3u);  // unsafe names left out
    EXPECT_TRUE(m_Player.log().Contains("refused file name '../evil'"));

    Reply download;
    AddressableManager::DownloadRemoteAssetAsync("pre_1", download.Callback());
    ASSERT_TRUE(WaitFor([&] { return download.value.has_value(); }));
    EXPECT_EQ(download.value, (std::pair<std::string, bool>{"pre_1", true}));
    EXPECT_EQ(ReadAll(RemoteAbs("one.bundle")).size(), 1000u);
    EXPECT_EQ(ReadAll(RemoteAbs("two.bundle")).size(), 2000u);
    EXPECT_EQ(ReadAll(RemoteAbs("have.bundle")), "already here");
    // This is where "../evil" would land if it were joined to remoteabs.
    EXPECT_FALSE(Exists(engine::Application::persistentDataPath() / "evil"));
    EXPECT_EQ(m_Server.Requests("/preload/list.json"), 1);
    // A later check answers from the list it has.
    ASSERT_TRUE(CheckSize("pre_1"));
    EXPECT_EQ(m_Server.Requests("/preload/list.json"), 1);
    // The list is reused but the disk is looked at afresh: all three files are there now, so 3000
    // has become 0.
    EXPECT_EQ(AddressableManager::GetRemoteAssetByteSize("pre_1"), 0);
}

TEST_F(RemotePreloadTest, ShortFileAgainstItsListedSizeFails) {
    ServeList(R"([{"ABName": "one.bundle", "Size": 1000}])");
    // The server has 400 bytes where the list promises 1000; the listed size is what the download
    // is held to.
    m_Server.Put("/files/1.2.0/one.bundle", ContentServer::File{std::string(400, '1'), 0, false, true});
    ASSERT_TRUE(CheckSize("pre_1"));
    std::string failed;
    Reply download;
    AddressableManager::DownloadRemoteAssetAsync("pre_1", [&](const std::string& label, bool ok) {
        download.value = {label, ok};
        failed = AddressableManager::GetDownloadRemoteAssetFailedMessage("pre_1");
    });
    ASSERT_TRUE(WaitFor([&] { return download.value.has_value(); }));
    EXPECT_FALSE(download.value->second);
    EXPECT_EQ(failed, "one.bundle - 3\n");
    // The short file must not stay, because a later check goes by presence alone and would take it
    // for complete.
    EXPECT_FALSE(Exists(RemoteAbs("one.bundle")));
}

TEST_F(RemotePreloadTest, MissingAddressOrListFailsTheSizeCheck) {
    Reply empty;
    AddressableManager::CheckRemoteAssetSizeAsync("pre_1", empty.Callback());
    // No address was set for this label, so the check fails within the call and sends no request.
    EXPECT_EQ(empty.value, (std::pair<std::string, bool>{"pre_1", false}));
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Error, "Remote Preload Request Url is Empty"));

    // Nothing is served at this path yet, so the server answers with an HTTP error.
    AddressableManager::SetParamsString("pre_1", m_Server.Url("/preload/none.json") + ";5");
    EXPECT_FALSE(CheckSize("pre_1"));
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "get preload web request result ProtocolError"));
    // Now the request succeeds but the body cannot be parsed, which must fail the check as well.
    m_Server.Put("/preload/none.json", "not json");
    EXPECT_FALSE(CheckSize("pre_1"));
    Reply download;
    AddressableManager::DownloadRemoteAssetAsync("pre_1", download.Callback());
    // A failed check leaves the size unknown, so the download is refused at once, just as if no
    // check had been made.
    EXPECT_EQ(download.value, (std::pair<std::string, bool>{"pre_1", false}));
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "Remote Preload [pre_1] DownloadSize Not Init !"));
}

}  // namespace
