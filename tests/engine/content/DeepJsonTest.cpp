// Every reader of outside JSON refuses nesting beyond the limit with an error naming the file.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/PlayerPrefs.h"
#include "engine/assets/Resources.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/content/RuntimeSettings.h"
#include "engine/core/Application.h"
#include "support/TestPlayer.h"

namespace {

using namespace engine;
using namespace engine::content;

// A value 5000 levels deep under a key the reader knows.
std::string Deep(const std::string& prefix) { return prefix + std::string(5000, '[') + std::string(5000, ']') + "}"; }

// The part of the message the readers share; each puts its own description of the source in front.
constexpr const char* kRefusal = "JSON nested deeper than 128 levels";

class DeepJsonTest : public ::testing::Test {
protected:
    testing_support::TestPlayer m_Player;
};

// The three readers report differently: ReadAssetFile returns null and logs, Load returns false
// and fills error, and Open only logs.
TEST_F(DeepJsonTest, FilesAreRefusedNamingTheFile) {
    auto asset = Application::builtinPath() / "Deep.json";
    // Deep closes its brackets and then one brace, so a prefix must leave exactly one object open.
    // The result is well-formed JSON, which leaves depth as the reason for refusal.
    testing_support::TestPlayer::WriteFile(asset, Deep(R"({"$type": "engine.ScriptableObject", "x": )"));
    EXPECT_EQ(Resources::ReadAssetFile(asset), nullptr);
    EXPECT_TRUE(m_Player.log().Contains("asset file " + asset.string() + " is not a JSON object: " + kRefusal));

    auto settings = Application::builtinPath() / "settings.json";
    testing_support::TestPlayer::WriteFile(settings, Deep(R"({"catalogs": )"));
    RuntimeSettings out;
    std::string error;
    EXPECT_FALSE(RuntimeSettings::Load(settings, out, error));
    EXPECT_EQ(error, "runtime settings " + settings.string() + ": " + kRefusal);

    auto prefs = Application::prefsPath();
    testing_support::TestPlayer::WriteFile(prefs, Deep(R"({"a": )"));
    PlayerPrefs::Open(prefs);
    EXPECT_TRUE(m_Player.log().Contains("preference file " + prefs.string() + " is unreadable (" + kRefusal + ")"));
    // The file does contain the key a, but nothing from a refused file is kept.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

// These parsers receive text and not a path, so the template error uses the name passed in and the
// catalog error a fixed word.
TEST_F(DeepJsonTest, ContentTextsAreRefusedNamingTheirSource) {
    std::string error;
    EXPECT_EQ(GameObjectTemplate::Parse(Deep(R"({"name": "Panel", "layer": )"), "Panel", error), nullptr);
    EXPECT_EQ(error, std::string("template Panel: not valid JSON: ") + kRefusal);
    // This prefix opens an object, a list and an inner object. Deep closes only the inner one, so
    // the list and outer object are closed by hand.
    EXPECT_EQ(ContentCatalogData::Parse(Deep(R"({"bundles": [{"key": "k", "options": )") + "]}", error), nullptr);
    EXPECT_EQ(error, std::string("catalog is not valid JSON: ") + kRefusal);
}

}  // namespace
