/*
 * Runs PlayerPrefs against a real file, so the values checked after a reopen have been through the
 * disk. The fixture opens the shared static store on a file in its own temporary directory, closes
 * it when the test ends, and captures the log so that refusals can be counted. Two tests save
 * through the store itself, while the last writes the JSON by hand to reach values the typed
 * setters cannot produce.
 */
#include "engine/assets/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    PlayerPrefsTest() { PlayerPrefs::Open(File()); }
    // The destructor body runs before the members are destroyed, so the store is closed while its
    // directory still exists.
    ~PlayerPrefsTest() override { PlayerPrefs::Close(); }

    std::filesystem::path File() const { return m_Dir / "prefs.json"; }
    void WriteStore(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    static void Reopen(const std::filesystem::path& file) {
        PlayerPrefs::Close();
        PlayerPrefs::Open(file);
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log;
};

TEST_F(PlayerPrefsTest, ExtremeValuesReadBackExactlyAsSaved) {
    // The last literal, 2^24 + 1, does not fit a float exactly and is already 16777216 here.
    const float floats[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), 0.1f, -0.0f, 16777217.0f};
    const int ints[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, -1};
    for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    PlayerPrefs::SetString("s", "line\n\"quoted\"");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen(File());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 99.0f);
        // Bits are compared because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << i << ": " << back;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 7), ints[i]);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "line\n\"quoted\"");
    EXPECT_TRUE(m_Log.Texts(engine::LogType::Error).empty());
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedAndTheOldValueStays) {
    PlayerPrefs::SetFloat("kept", 2.5f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        m_Log.Clear();
        PlayerPrefs::SetFloat("kept", bad);
        PlayerPrefs::SetFloat("fresh", bad);
        EXPECT_EQ(m_Log.Count("is not a finite number"), 2u) << bad;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen(File());
    EXPECT_EQ(PlayerPrefs::GetFloat("kept"), 2.5f);
}

// Stored values that do not fit their type are dropped with an error; the rest of the file loads.
TEST_F(PlayerPrefsTest, StoredValuesOutsideTheirTypeAreDroppedWithAnError) {
    // Cut to 32 bits, 4294967297 would pass as 1 and 18446744073709551615 as -1, so the range has
    // to be checked before narrowing. The good entry b stands after the bad one in some texts and
    // before it in another.
    for (const char* text : {R"({"a":{"float":1e39}})", R"({"a":{"int":4294967297}})",  // found by fuzzing
                             R"({"a":{"float":-1e39},"b":{"int":3}})", R"({"b":{"int":3},"a":{"int":-2147483649}})",
                             R"({"a":{"int":18446744073709551615},"b":{"int":3}})"}) {
        WriteStore(text);
        m_Log.Clear();
        Reopen(File());
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
        EXPECT_EQ(m_Log.Count("preference a in"), 1u) << text;
        if (std::string(text).find("\"b\"") != std::string::npos) {
            EXPECT_EQ(PlayerPrefs::GetInt("b"), 3) << text;
        }
    }
}

}  // namespace
