/*
 * Checks the small platform helpers: durations as text, version strings, paths, the device id,
 * permissions, file reading and profiler scopes. The string functions run through tables of inputs
 * and expected results, and the version check is also compared with a regular expression on random
 * text. Tests that need application folders or frame steps create a TestPlayer first. The device
 * id and the permission answers are static state, so those tests reset them between steps or
 * before they leave.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/device/Permissions.h"
#include "framework/utility/NativeUtility.h"
#include "framework/utility/PathUtility.h"
#include "framework/utility/Permission.h"
#include "framework/utility/PlatformUtility.h"
#include "framework/utility/ProfilerScope.h"
#include "framework/utility/TimeUtility.h"
#include "engine/core/GameObject.h"
#include "framework/GameManager.h"
#include "framework/utility/VersionUtility.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using testing_support::TestPlayer;

// Below a minute a fraction is rounded up, but the unit is chosen from the unrounded value, so
// 59.2 gives 60秒 while 60 gives 1分钟 0秒. Longer times show two units and drop the rest: 183600 is 2
// times 86400 plus 3 times 3600, so 2天 3小时.
TEST(TimeUtility, FormatTable) {
    struct Case { float seconds; const char* text; };
    const Case cases[] = {
        {0, "0秒"}, {59.2f, "60秒"}, {59.5f, "60秒"}, {60, "1分钟 0秒"}, {125, "2分钟 5秒"},
        {3599, "59分钟 59秒"}, {3600, "1小时 0分钟"}, {3900, "1小时 5分钟"}, {86399, "23小时 59分钟"},
        {86400, "1天 0小时"}, {183600, "2天 3小时"},
    };
    for (const auto& c : cases) EXPECT_EQ(Corvala::TimeUtility::Format(c.seconds), c.text) << c.seconds;
}

// Values no duration has still get a defined text: NaN is none, the infinities the largest
// finite floats, and huge values are written out in full instead of wrapping.
TEST(TimeUtility, FormatOfNonFiniteAndHugeValues) {
    using Corvala::TimeUtility;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float max = std::numeric_limits<float>::max();
    EXPECT_EQ(TimeUtility::Format(nan), "0秒");
    EXPECT_EQ(TimeUtility::Format(inf), TimeUtility::Format(max));
    EXPECT_EQ(TimeUtility::Format(-inf), TimeUtility::Format(-max));
    // Rounding up brings -0.5 to zero, which must be printed without a minus sign.
    EXPECT_EQ(TimeUtility::Format(-0.5f), "0秒");
    // 1e30 seconds: floor(1e30 / 86400) days, written as plain digits.
    const std::string huge = TimeUtility::Format(1e30f);
    // Eight leading digits are enough, as a float cannot hold 1e30 exactly.
    EXPECT_EQ(huge.rfind("11574074", 0), 0u) << huge;
    EXPECT_NE(huge.find("天 "), std::string::npos) << huge;
    // A minus sign would mean that the day count had wrapped in an integer.
    EXPECT_EQ(huge.find('-'), std::string::npos) << huge;
    const std::string lowest = TimeUtility::Format(-max);
    // A negative value lies below the one-minute limit, so it is written in seconds, undivided and
    // with all its digits.
    EXPECT_EQ(lowest.rfind("-340282346638528859811704183484516925440", 0), 0u) << lowest;
}

TEST(TimeUtility, ClocksAgree) {
    auto ms = Corvala::TimeUtility::CurrentMilliseconds();
    auto s = Corvala::TimeUtility::UnixTimeStamp();
    // The whole-second stamp drops up to 999 ms, and the clocks are read one after the other, so a
    // difference of up to a second is accepted.
    EXPECT_LE(std::llabs(s * 1000 - ms), 1000);
    EXPECT_NEAR(Corvala::TimeUtility::Current(), static_cast<double>(ms) / 1000.0, 1.0);
}

TEST(VersionUtility, ValidityAndAppVersion) {
    struct Case { const char* text; bool valid; const char* app; };
    const Case cases[] = {
        {"1.2.3.4", true, "1.2.3"},   {"1.2.3", false, ""},          {"v1.2.3.4-rc", true, "v1.2.3"},
        {"10.0.0.12", true, "10.0.0"}, {"", false, ""},              {"a.b.c.d", false, ""},
        {"1.2.3.4.5", true, "1.2.3.4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionUtility::IsValid(c.text), c.valid) << c.text;
        EXPECT_EQ(VersionUtility::GetAppVersion(c.text), c.app) << c.text;
    }
}

// The check is one pass over the text: a run of 100,000 digits (a fuzzing find that overflowed
// the stack of a recursive matcher) and other long texts answer at once.
TEST(VersionUtility, ValidityOfLongTexts) {
    const std::string digits(100000, '1');
    EXPECT_FALSE(VersionUtility::IsValid(digits));
    EXPECT_TRUE(VersionUtility::IsValid(digits + ".2.3.4"));
    EXPECT_TRUE(VersionUtility::IsValid("x" + digits + "." + digits + ".3." + digits + "y"));
    std::string dotted;
    for (int i = 0; i < 50000; ++i) dotted += "7.";
    EXPECT_TRUE(VersionUtility::IsValid(dotted));
    // Dots without digits between them do not count as groups.
    EXPECT_FALSE(VersionUtility::IsValid(std::string(100000, '.')));
    EXPECT_EQ(VersionUtility::GetAppVersion(digits), "");
}

// Short texts over digits, dots and a letter agree with the pattern's meaning.
TEST(VersionUtility, ValidityMatchesThePatternOnShortTexts) {
    const std::regex pattern(R"((\d+)\.(\d+)\.(\d+)\.(\d+))");
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::minstd_rand random(7);
    // The dot is listed twice to make dotted texts, and with them valid ones, more frequent.
    const char alphabet[] = {'1', '2', '.', '.', 'a'};
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 12. The shortest valid text has 7 characters, so both answers can
        // occur, and the regular expression stays cheap.
        std::string text(random() % 13, ' ');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        ASSERT_EQ(VersionUtility::IsValid(text), std::regex_search(text, pattern)) << text;
    }
}

TEST(PathUtility, IsChildOfComparesWholeComponents) {
    struct Case { const char* path; const char* parent; bool child; };
    // Slashes and letter case are evened out first, and a folder counts as its own child. The name
    // remoteabs2 begins with the parent's text but is another component, so it is refused; an
    // empty parent has no children.
    const Case cases[] = {
        {"C:\\Data\\Log\\a.log", "c:/data/log", true},
        {"/data/persistent/remoteabs/x", "/data/persistent/remoteabs", true},
        {"/data/persistent/remoteabs", "/data/persistent/remoteabs/", true},
        {"/data/persistent/remoteabs2/x", "/data/persistent/remoteabs", false},
        {"/data/other/persistent", "persistent", false},
        {"/data", "/data/persistent", false},
        {"/x", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PathUtility::IsChildOf(c.path, c.parent), c.child) << c.path << " in " << c.parent;
}

TEST(PathUtility, SafeJoinRefusesEscapes) {
    struct Case { std::vector<std::string> parts; bool ok; };
    // A ".." component is refused even where the result would stay inside, as in a\..\b, and a
    // backslash separates components too. The text with a zero byte needs its length given, or the
    // string would end at that byte.
    const std::vector<Case> cases = {
        {{"Log", "a.log"}, true}, {{"a/b"}, true}, {{".."}, false}, {{"a/../../b"}, false},
        {{"/etc/passwd"}, false}, {{""}, false}, {{"a\\..\\b"}, false}, {{std::string("a\0b", 3)}, false},
    };
    for (const auto& c : cases) {
        std::optional<std::filesystem::path> out;
        // The parts are passed as a braced list, whose length is fixed when compiling, so one and
        // two parts need separate calls.
        if (c.parts.size() == 1) out = PathUtility::SafeJoin("/base", {c.parts[0]});
        else out = PathUtility::SafeJoin("/base", {c.parts[0], c.parts[1]});
        EXPECT_EQ(out.has_value(), c.ok) << c.parts[0];
    }
    // The dots are refused only as whole names, so "..a" is still a plain file name.
    for (auto [name, plain] : std::vector<std::pair<std::string, bool>>{
             {"lua.bundle", true}, {"", false}, {".", false}, {"..", false}, {"a/b", false}, {"a\\b", false}, {"..a", true}})
        EXPECT_EQ(PathUtility::IsPlainFileName(name), plain) << name;
}

TEST(PathUtility, PersistentPaths) {
    TestPlayer player;
    auto base = engine::Application::persistentDataPath();
    EXPECT_EQ(PathUtility::GetPersistentDataPath("GameConfig.json"), base / "GameConfig.json");
    EXPECT_EQ(PathUtility::GetPersistentDataPath("Log", "a.log"), base / "Log" / "a.log");
    // An absolute part replaces the base, as std::filesystem joins paths; SafeJoin refuses such a
    // part.
    EXPECT_EQ(PathUtility::GetPersistentDataPath("x", "/abs"), std::filesystem::path("/abs"));
}

TEST(PlatformUtility, NamesAndDeviceId) {
    using engine::RuntimePlatform;
    EXPECT_EQ(PlatformUtility::GetPlatformName(RuntimePlatform::Android), "Android");
    EXPECT_EQ(PlatformUtility::GetPlatformName(RuntimePlatform::LinuxEditor), "Unknown");
    EXPECT_EQ(PlatformUtility::GetPlatformName(RuntimePlatform::IPhonePlayer), "iOS");
    TestPlayer player;
    SystemIdentifier::ResetCache();
    std::string id = SystemIdentifier::deviceUniqueIdentifier();
    // 36 characters is the length of a UUID written with its hyphens.
    EXPECT_EQ(id.size(), 36u);
    // Without the reset the second call could answer from memory, and the test would not show that
    // the id was stored.
    SystemIdentifier::ResetCache();
    EXPECT_EQ(SystemIdentifier::deviceUniqueIdentifier(), id);  // kept
    // Keeps this player's id from being served to later tests.
    SystemIdentifier::ResetCache();
}

// The id survives the overlay-install wipe of the persistent folder; one an older build kept
// there is carried over once.
TEST(PlatformUtility, DeviceIdOutlivesTheWipeOfThePersistentFolder) {
    TestPlayer player;
    const auto store = SystemIdentifier::StorePath();
    const auto old = engine::Application::persistentDataPath() / SystemIdentifier::kFileName;
    // The id is stored next to the preferences file, outside the folder that gets wiped.
    EXPECT_EQ(store.parent_path(), engine::Application::prefsPath().parent_path());
    const std::string earlier = "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b";
    // The newline belongs to the test: the id must come back without it.
    TestPlayer::WriteFile(old, earlier + "\n");
    SystemIdentifier::ResetCache();
    EXPECT_EQ(SystemIdentifier::deviceUniqueIdentifier(), earlier);
    // Carrying the id over also removes the old file, so it cannot be picked up a second time.
    EXPECT_FALSE(std::filesystem::exists(old));

    std::filesystem::remove_all(engine::Application::persistentDataPath());  // what the wipe does at most
    SystemIdentifier::ResetCache();
    EXPECT_EQ(SystemIdentifier::deviceUniqueIdentifier(), earlier);
    // A later file in the persistent folder does not replace the kept id.
    TestPlayer::WriteFile(old, "11111111-2222-4333-8444-555555555555");
    SystemIdentifier::ResetCache();
    // The stored id is preferred, so a file in the old place counts only while nothing is stored
    // yet.
    EXPECT_EQ(SystemIdentifier::deviceUniqueIdentifier(), earlier);
    SystemIdentifier::ResetCache();
}

TEST(Permission, TranslateAndRequest) {
    EXPECT_EQ(Permission::Translate(1), "android.permission.CAMERA");
    EXPECT_EQ(Permission::Translate(2), "android.permission.RECORD_AUDIO");
    // A number without a permission gives an empty string.
    EXPECT_EQ(Permission::Translate(3), "");
    TestPlayer player;
    // The granted answers are static, so they are cleared here and again at the end.
    engine::device::Permissions::Reset();
    engine::device::Permissions::SetRequestsGranted(true);
    auto* go = engine::GameObject::Create("GameManager");
    // Added before the first request because the answer arrives with a later step of the running
    // components, not inside the call.
    go->AddComponent<GameManager>("Startup");
    std::optional<bool> answer;
    Permission::RequestUserPermission(1, [&](bool granted) { answer = granted; });
    // A caller must be ready for the answer to come after the request has returned.
    EXPECT_FALSE(answer.has_value());
    player.Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
    Permission::RequestUserPermission(2, nullptr);  // a null callback is fine
    player.Step();
    engine::device::Permissions::Reset();
}

TEST(NativeUtility, ReadsOnlyInsideTheApplicationFolder) {
    TestPlayer player;
    player.WriteFile(engine::Application::dataPath() / "packaged.txt", "bytes");
    EXPECT_EQ(NativeUtility::LoadAllBytes("packaged.txt").value_or(""), "bytes");
    EXPECT_FALSE(NativeUtility::LoadAllBytes("missing.txt").has_value());
    // A path that climbs out of the folder gives the same empty result as a missing file, so the
    // caller cannot tell the two apart.
    EXPECT_FALSE(NativeUtility::LoadAllBytes("../data/prefs.json").has_value());
}

TEST(ProfilerScope, DisposeTwiceIsHarmless) {
    ProfilerScope scope("sample");
    EXPECT_TRUE(scope.isValid);
    scope.Dispose();
    // The scope is already closed here, so a repeated call must leave isValid false and do no
    // harm.
    scope.Dispose();
    EXPECT_FALSE(scope.isValid);
}

}  // namespace
}  // namespace CV
