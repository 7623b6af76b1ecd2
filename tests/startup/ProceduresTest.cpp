/*
 * These tests pin three things: when a change of app version wipes the persistent data folder,
 * what that wipe spares, and how the config store answers hits, misses and duplicates. The first
 * is a pure table over version strings. The wipe tests build real files through TestPlayer, run
 * the procedure and then look at the disk. The last works on a store shared by the whole process,
 * so it clears it at both ends.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "lua/LuaSystem.h"
#include "startup/content/AddressableManager.h"
#include "startup/procedures/PreloadConfigs.h"
#include "startup/procedures/StartupProcedures.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

namespace fs = std::filesystem;
using testing_support::TestPlayer;

TEST(AddressableProcedure, OverlayTable) {
    struct Case { const char* recorded; const char* running; bool wipe; };
    // Only the first two numbers count: 1.2.0 to 1.2.7 keeps the data, 1.1.0 to 1.2.0 wipes it.
    // Each number is compared on its own, so 2.0 against 1.5 wipes because 0 is below 5, though 2
    // is above 1. A differing count of parts or a part that is no number also wipes.
    const Case cases[] = {
        {"1.2.0", "1.2.7", false}, {"1.1.0", "1.2.0", true}, {"1.2", "1.2.0", true},
        {"2.0", "1.5", true},     {"2.3", "1.2", false},     {"1.2.0", "1.2.0", false}, {"0.9.0", "1.0.0", true},
        {"1.x.0", "1.1.0", true}, {"1.3.0", "1.2.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressableProcedure::IsOverlayInstall(c.recorded, c.running), c.wipe) << c.recorded << " vs " << c.running;
}

TEST(AddressableProcedure, WipeKeepsRemoteBundlesAndLogAndFollowsNoLink) {
    TestPlayer player;
    fs::path root = engine::Application::persistentDataPath();
    testing_support::TempDir outside;
    TestPlayer::WriteFile(outside / "precious.txt", "keep me");
    TestPlayer::WriteFile(root / "GameConfig.json", "{}");
    TestPlayer::WriteFile(root / "remoteabs" / "a.bundle", "bundle");
    TestPlayer::WriteFile(root / "Log" / "20260101000000.log", "line");
    TestPlayer::WriteFile(root / "pics" / "x.png", "png");
    TestPlayer::WriteFile(root / "Download" / "old.apk", "apk");
    fs::create_directory_symlink(outside.path(), root / "linked");
    engine::PlayerPrefs::SetString(Corvane::Addressable::AddressableManager::kAppVersionCacheKey, "0.9.0");
    engine::PlayerPrefs::SetString(Corvane::Addressable::AddressableManager::kResVersionCacheKey, "0.9.0.3");
    AddressableProcedure::DetermineOverlayPackage();
    EXPECT_TRUE(fs::exists(root / "remoteabs" / "a.bundle"));
    EXPECT_TRUE(fs::exists(root / "Log" / "20260101000000.log"));
    EXPECT_FALSE(fs::exists(root / "GameConfig.json"));
    EXPECT_FALSE(fs::exists(root / "pics"));
    EXPECT_FALSE(fs::exists(root / "Download"));
    // symlink_status looks at the link itself; plain exists would follow it and also report false
    // for a link left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "linked")));
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));  // the link was removed, not followed
    EXPECT_EQ(engine::PlayerPrefs::GetString(Corvane::Addressable::AddressableManager::kResVersionCacheKey, "x"), "");
}

TEST(AddressableProcedure, NoRecordedVersionNoWipe) {
    TestPlayer player;
    fs::path root = engine::Application::persistentDataPath();
    TestPlayer::WriteFile(root / "GameConfig.json", "{}");
    // Neither version key was written, so there is nothing to compare and the files must stay.
    AddressableProcedure::DetermineOverlayPackage();
    EXPECT_TRUE(fs::exists(root / "GameConfig.json"));
}

TEST(PreloadConfigs, StoreTable) {
    PreloadConfigs& store = PreloadConfigs::Instance();
    store.Clear();
    EXPECT_EQ(Lua::LuaManager::luaCustomLoader, &store);
    EXPECT_TRUE(store.InsertConfig("lua", "main", "print(1)"));
    EXPECT_FALSE(store.InsertConfig("lua", "main", "print(2)"));  // the first bytes stay
    EXPECT_EQ(store.GetLuaData("main").value_or(""), "print(1)");
    EXPECT_EQ(store.GetConfigs("absent"), nullptr);
    EXPECT_FALSE(store.GetConfig("lua", "absent").has_value());
    EXPECT_FALSE(store.GetConfig("absent", "main").has_value());
    store.RemoveLuaData("main");
    EXPECT_FALSE(store.GetLuaData("main").has_value());
    // The explicit length keeps the leading zero byte; built from a plain C string the value would
    // be empty.
    store.InsertConfig("protos", "game.pb", std::string("\0\1", 2));
    ASSERT_NE(store.GetConfigs("protos"), nullptr);
    EXPECT_EQ(store.GetConfig("protos", "game.pb")->size(), 2u);
    store.RemoveConfigs("protos");
    EXPECT_EQ(store.GetConfigs("protos"), nullptr);
    // Passes simply by returning: unloading from an unknown group must be harmless.
    store.UnloadConfig("absent", "x");
    store.Clear();
}

}  // namespace
}  // namespace CV
