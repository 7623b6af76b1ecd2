#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ContentServer.h"
#include "engine/assets/AtomicFile.h"
#include "engine/core/Routine.h"
#include "engine/render/DownloadHandlerTexture.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/ImageFixtures.h"
#include "engine/render/Texture.h"
#include "lua/helpers/HostraExtension.h"
#include "startup/images/CachedTextureWebRequest.h"
#include "startup/images/LoadImageMgr.h"
#include "support/TestPlayer.h"

namespace {

using CV::LoadImageMgr;
using engine::render::Texture2D;
using NativeTexturePicker::CachedTextureWebRequest;
using startup_testing::ContentServer;

std::string Text(const std::vector<std::byte>& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::size_t FilesIn(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
}

class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest() { Fresh(); }
    ~ImageCacheTest() override { Fresh(); }

    static void Fresh() {
        LoadImageMgr::Reset();
        CachedTextureWebRequest::Reset();
    }

    // Network work completes on the worker; frames are stepped until it is delivered.
    template <typename Done>
    bool StepUntil(testing_support::TestPlayer& player, Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            player.Step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Loads through LoadImageMgr; the callback's texture, or nullopt when it never came.
    std::optional<Texture2D*> LoadViaMgr(testing_support::TestPlayer& player, const std::string& url) {
        std::optional<Texture2D*> result;
        engine::Routines::Start(LoadImageMgr::instance().LoadImage(url, [&](Texture2D* t) { result = t; }));
        StepUntil(player, [&] { return result.has_value(); });
        return result;
    }
    std::optional<Texture2D*> LoadViaCache(testing_support::TestPlayer& player, const std::string& url) {
        std::optional<Texture2D*> result;
        CachedTextureWebRequest::GetTexture(url, [&](Texture2D* t) { result = t; });
        StepUntil(player, [&] { return result.has_value(); });
        return result;
    }

    ContentServer m_Server;
};

TEST_F(ImageCacheTest, BothCachesKeepOnlyWholeDecodablePictures) {
    const std::string png = Text(imagefixtures::Png(6, 4));
    const std::string jpeg = Text(imagefixtures::Jpeg(16, 8));
    struct Case {
        const char* name;
        std::function<void(ContentServer&)> serve;
        std::string url;  // a path on the server, or a whole address
        int width;        // 0: no picture
        const char* log;
    } cases[] = {
        {"png", [&](ContentServer& s) { s.Put("/p.png", png); }, "/p.png", 6, nullptr},
        {"jpeg", [&](ContentServer& s) { s.Put("/j.jpg", jpeg); }, "/j.jpg", 16, nullptr},
        {"404", [](ContentServer&) {}, "/missing.png", 0, "failed"},
        {"500", [&](ContentServer& s) { s.Put("/e.png", ContentServer::File{png, 5}); }, "/e.png", 0, "failed"},
        {"truncated", [&](ContentServer& s) { s.Put("/t.png", ContentServer::File{png, 0, false, false, png.size() / 2}); }, "/t.png",
         0, "failed"},
        {"not an image", [](ContentServer& s) { s.Put("/h.png", "<html>error</html>"); }, "/h.png", 0, "neither PNG nor JPEG"},
        {"body over the cap",
         [](ContentServer& s) { s.Put("/big.png", std::string(engine::web::DownloadHandlerTexture::kDefaultMaxBytes + 1, 'x')); },
         "/big.png", 0, "exceeds"},
        {"picture over the size cap", [](ContentServer& s) { s.Put("/wide.png", Text(imagefixtures::Png(4097, 1))); }, "/wide.png", 0,
         "outside the allowed size"},
        {"file address", [](ContentServer&) {}, "file:///etc/hostname", 0, "refusing"},
        {"ftp address", [](ContentServer&) {}, "ftp://127.0.0.1/p.png", 0, "refusing"},
    };
    for (const Case& c : cases) {
        for (bool viaMgr : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (viaMgr ? " / LoadImageMgr" : " / CachedTextureWebRequest"));
            testing_support::TestPlayer player;
            Fresh();
            m_Server.Clear();
            c.serve(m_Server);
            auto* fallback = engine::Object::Create<Texture2D>(2, 2);
            LoadImageMgr::instance().set_DefaultTexture(fallback);
            const std::string url = c.url[0] == '/' ? m_Server.Url(c.url) : c.url;

            std::optional<Texture2D*> got = viaMgr ? LoadViaMgr(player, url) : LoadViaCache(player, url);
            ASSERT_TRUE(got.has_value());
            const std::filesystem::path file = viaMgr ? LoadImageMgr::instance().GetFilePath(url) : CachedTextureWebRequest::GetCachePath(url);
            if (c.width > 0) {
                ASSERT_NE(*got, nullptr);
                EXPECT_NE(*got, fallback);
                EXPECT_EQ((*got)->width(), c.width);
                EXPECT_TRUE(std::filesystem::exists(file));
            } else {
                EXPECT_EQ(*got, viaMgr ? fallback : nullptr);
                EXPECT_FALSE(std::filesystem::exists(file));
                EXPECT_TRUE(player.log().Contains(c.log)) << testing::PrintToString(player.log().Texts());
                if (c.url[0] != '/') {
                    EXPECT_EQ(m_Server.Requests("/p.png"), 0);
                }
            }
            // Nothing but the cache file itself: no temporary left behind.
            EXPECT_EQ(FilesIn(file.parent_path()), c.width > 0 ? 1u : 0u);
            Fresh();
            engine::Object::DestroyImmediate(fallback);
        }
    }
}

TEST_F(ImageCacheTest, LoadImageMgrAnswersFromMemoryThenFromPicsAfterARestart) {
    m_Server.Put("/a.png", Text(imagefixtures::Png(5, 5)));
    const std::string url = m_Server.Url("/a.png");
    std::string kept;  // the cache file, carried over to the next run's data folder
    {
        testing_support::TestPlayer player;
        std::optional<Texture2D*> first = LoadViaMgr(player, url);
        ASSERT_TRUE(first && *first);
        EXPECT_EQ(LoadImageMgr::instance().GetFilePath(url).filename().string(), CV::HostraExtension::GetMd5Hash(url) + ".png");
        EXPECT_TRUE(std::filesystem::exists(LoadImageMgr::instance().GetFilePath(url)));

        // Memory hit: called back inside Start, before any frame.
        Texture2D* again = nullptr;
        engine::Routines::Start(LoadImageMgr::instance().LoadImage(url, [&](Texture2D* t) { again = t; }));
        EXPECT_EQ(again, *first);
        EXPECT_EQ(m_Server.Requests("/a.png"), 1);
        ASSERT_TRUE(engine::ReadFile(LoadImageMgr::instance().GetFilePath(url), kept));
    }
    Fresh();
    // A new run over the same data folder reads "pics" without asking the server.
    testing_support::TestPlayer player;
    player.WritePersistent("pics/" + CV::HostraExtension::GetMd5Hash(url) + ".png", kept);
    std::optional<Texture2D*> reread = LoadViaMgr(player, url);
    ASSERT_TRUE(reread && *reread);
    EXPECT_EQ((*reread)->width(), 5);
    EXPECT_EQ(m_Server.Requests("/a.png"), 1);
}

TEST_F(ImageCacheTest, GetTextureLoadsOnceForAllWaitingCallbacks) {
    testing_support::TestPlayer player;
    m_Server.Put("/c.png", Text(imagefixtures::Png(3, 3)));
    const std::string url = m_Server.Url("/c.png");
    std::vector<Texture2D*> got;
    int reasked = 0;
    CachedTextureWebRequest::GetTexture(url, [&](Texture2D* t) {
        got.push_back(t);
        // Asking again from inside a callback is answered from the loaded texture.
        CachedTextureWebRequest::GetTexture(url, [&](Texture2D* again) {
            ++reasked;
            EXPECT_EQ(again, t);
        });
        throw std::runtime_error("script error");
    });
    CachedTextureWebRequest::GetTexture(url, [&](Texture2D* t) { got.push_back(t); });
    EXPECT_FALSE(CachedTextureWebRequest::Find(url)->IsDone());
    ASSERT_TRUE(StepUntil(player, [&] { return got.size() == 2; }));
    EXPECT_EQ(got[0], got[1]);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(reasked, 1);
    EXPECT_TRUE(player.log().Contains("script error"));
    EXPECT_EQ(m_Server.Requests("/c.png"), 1);
    const auto* cache = CachedTextureWebRequest::Find(url);
    EXPECT_TRUE(cache->IsDone());
    EXPECT_TRUE(cache->Callbacks().empty());
    EXPECT_EQ(cache->Hash(), CachedTextureWebRequest::GetHash(url));
    EXPECT_EQ(CachedTextureWebRequest::GetCachePath(url).filename().string(), cache->Hash().ToString() + ".jpg");
}

TEST_F(ImageCacheTest, CorruptCacheFilesAreReplacedByAFreshDownload) {
    m_Server.Put("/d.png", Text(imagefixtures::Png(7, 2)));
    const std::string url = m_Server.Url("/d.png");
    for (bool viaMgr : {true, false}) {
        SCOPED_TRACE(viaMgr ? "LoadImageMgr" : "CachedTextureWebRequest");
        testing_support::TestPlayer player;
        Fresh();
        const std::filesystem::path file = viaMgr ? LoadImageMgr::instance().GetFilePath(url) : CachedTextureWebRequest::GetCachePath(url);
        testing_support::TestPlayer::WriteFile(file, "not a picture");
        const int before = m_Server.Requests("/d.png");
        std::optional<Texture2D*> got = viaMgr ? LoadViaMgr(player, url) : LoadViaCache(player, url);
        ASSERT_TRUE(got && *got);
        EXPECT_EQ((*got)->width(), 7);
        EXPECT_EQ(m_Server.Requests("/d.png"), before + 1);
        std::vector<std::byte> bytes;
        engine::render::DecodedImage image;
        std::string text;
        ASSERT_TRUE(engine::ReadFile(file, text));
        EXPECT_TRUE(engine::render::ImageConversion::Decode(
            std::span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), text.size()), image));
        Fresh();
    }
}

TEST_F(ImageCacheTest, DownloadImageHandsBackALinearArgbCopy) {
    testing_support::TestPlayer player;
    m_Server.Put("/e.png", Text(imagefixtures::Png(4, 2)));
    bool called = false, ok = false;
    Texture2D* texture = nullptr;
    engine::Routines::Start(LoadImageMgr::instance().DownloadImage(m_Server.Url("/e.png"), [&](bool success, Texture2D* t) {
        called = true;
        ok = success;
        texture = t;
    }));
    ASSERT_TRUE(StepUntil(player, [&] { return called; }));
    ASSERT_TRUE(ok);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format(), engine::render::TextureFormat::ARGB32);
    EXPECT_TRUE(texture->isLinear());
    EXPECT_EQ(texture->mipmapCount(), 1);
    EXPECT_EQ(texture->GetPixels32(), imagefixtures::Gradient(4, 2));
    engine::Object::DestroyImmediate(texture);
}

}  // namespace
