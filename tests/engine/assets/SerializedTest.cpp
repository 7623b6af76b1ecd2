/*
 * Checks which JSON values a typed field accepts and what a refusal leaves behind. ReadField wraps
 * a piece of JSON text in an object, reads it into a variable that starts at a known value, and
 * returns both the verdict and the variable. The first test runs a table of numbers through five
 * numeric types and counts the logged errors; the second covers vectors and enums.
 */
#include "engine/assets/Serialized.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

namespace {

using engine::serialized::Json;

enum class Scoped : std::int8_t { A = 0, B = 1 };
// With no fixed underlying type and enumerators 0 and 1, this enum can hold only 0 and 1, whereas
// Scoped can hold whatever fits an int8_t.
enum Unscoped { kFirst = 0, kSecond = 1 };

}  // namespace

ENGINE_ENUM_NAMES(Scoped, {"A", 0}, {"B", 1});
ENGINE_ENUM_NAMES(Unscoped, {"First", 0}, {"Second", 1});

namespace {

// Reads `text` as the field "f" of type T; the field keeps `initial` when refused.
template <typename T>
std::pair<bool, T> ReadField(const std::string& text, T initial) {
    Json data = Json::parse("{\"f\":" + text + "}");
    T value = initial;
    bool ok = engine::serialized::Read(data, "f", value);
    return {ok, value};
}

TEST(SerializedTest, NumbersOutsideTheFieldAreRefusedAndNamed) {
    struct Row {
        const char* text;
        bool intOk, longOk, unsignedOk, floatOk, doubleOk;
    };
    // Integer fields go by value, not spelling: 3.0 is taken and 2.5 is refused.
    const Row rows[] = {
        {"1e30", false, false, false, true, true},  // found by fuzzing: undefined conversion before
        {"-1e30", false, false, false, true, true},
        {"1e39", false, false, false, false, true},
        {"9223372036854775807", false, true, false, true, true},
        {"9223372036854775808", false, false, false, true, true},
        {"18446744073709551615", false, false, false, true, true},
        {"9.2233720368547758e18", false, false, false, true, true},  // exactly 2^63
        {"-9.2233720368547758e18", false, true, false, true, true},
        {"4294967295", false, true, true, true, true},
        {"4294967296", false, true, false, true, true},
        {"-2147483649", false, true, false, true, true},
        {"-1", true, true, false, true, true},
        {"2.5", false, false, false, true, true},
        {"3.0", true, true, true, true, true},
    };
    testing_support::LogCapture log;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        log.Clear();
        EXPECT_EQ(ReadField<int>(row.text, 7).first, row.intOk);
        EXPECT_EQ(ReadField<long long>(row.text, 7).first, row.longOk);
        EXPECT_EQ(ReadField<unsigned>(row.text, 7).first, row.unsignedOk);
        EXPECT_EQ(ReadField<float>(row.text, 7).first, row.floatOk);
        EXPECT_EQ(ReadField<double>(row.text, 7).first, row.doubleOk);
        // One error per refusal: 1e30 fails for the three integer types, so three are expected.
        int refused = !row.intOk + !row.longOk + !row.unsignedOk + !row.floatOk + !row.doubleOk;
        EXPECT_EQ(log.Count("serialized field f has an unusable value"), static_cast<std::size_t>(refused));
        EXPECT_EQ(log.Texts(engine::LogType::Error).size(), static_cast<std::size_t>(refused));
    }
    EXPECT_EQ(ReadField<int>("1e30", 7).second, 7);
    EXPECT_EQ(ReadField<long long>("-9.2233720368547758e18", 7).second, std::numeric_limits<long long>::min());
    // Passing through a double would round this to 2^63, which is out of range.
    EXPECT_EQ(ReadField<long long>("9223372036854775807", 7).second, std::numeric_limits<long long>::max());
}

TEST(SerializedTest, VectorsAndEnumsRefuseWhatTheirPartsCannotHold) {
    testing_support::LogCapture log;
    EXPECT_FALSE(ReadField<engine::Vector2>("[1, 1e39]", engine::Vector2(3, 4)).first);
    // The 1 that fits is not stored either; a vector is taken whole or not at all.
    EXPECT_EQ(ReadField<engine::Vector2>("[1, 1e39]", engine::Vector2(3, 4)).second, engine::Vector2(3, 4));
    EXPECT_TRUE(ReadField<engine::Vector2>("[1, 2]", engine::Vector2()).first);
    EXPECT_FALSE(ReadField<Scoped>("300", Scoped::B).first);
    // Cut to eight bits this would be -1, which fits, just as 300 would become 44.
    EXPECT_FALSE(ReadField<Scoped>("18446744073709551615", Scoped::B).first);
    // 5 has no name in Scoped but fits its int8_t, so it is stored; Unscoped refuses the same
    // number.
    EXPECT_EQ(ReadField<Scoped>("5", Scoped::B).second, static_cast<Scoped>(5));
    EXPECT_FALSE(ReadField<Unscoped>("5", kFirst).first);
    EXPECT_EQ(ReadField<Unscoped>("1", kFirst).second, kSecond);
    EXPECT_EQ(ReadField<Unscoped>("\"Second\"", kFirst).second, kSecond);
}

}  // namespace
