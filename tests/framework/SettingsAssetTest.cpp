#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "framework/FrameworkTypes.h"
#include "framework/SystemSettings.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

// A settings asset whose number cannot be held by its field loads with the field's default.
TEST(SettingsAssetTest, ANumberTooLargeForItsFieldKeepsTheDefaultAndNamesTheField) {
    RegisterFrameworkTypes();
    testing_support::TestPlayer player;
    // Found by fuzzing the settings asset reader.
    player.WriteBuiltin("Settings/System.json", R"({"$type":"CV.SystemSettings","m_TargetFrameRate":1e30})");
    auto* settings = engine::Resources::Load<SystemSettings>("Settings/System");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_TargetFrameRate, 60);
    EXPECT_EQ(player.log().Texts(engine::LogType::Error),
              std::vector<std::string>{"serialized field m_TargetFrameRate has an unusable value 1e+30; the default stays"});
}

}  // namespace
}  // namespace CV
