/*
 * Checks the JSON and the binary serializer against one set of small types. Each type is described
 * once by a SerializedType specialisation that ties stored names to member pointers, and both
 * serializers work from that description. The round-trip tests send the same sample through text,
 * file or bytes and compare it field by field. The others feed in wrong type names, misshapen
 * values, truncated bytes and object loops, and pin down which exception or empty result comes
 * back. The binary tests share a fixture that gives each test its own temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utility/JsonNetUtility.h"
#include "framework/utility/SerializableDictionary.h"
#include "framework/utility/SerializeUtility.h"

namespace cvtest {

enum class Tier : int { Low = 0, Mid = 1, High = 2 };

// The defaulted equality is what lets the checks below compare maps and optionals of Inner
// directly.
struct Inner {
    int level = 0;
    std::string label;
    bool operator==(const Inner&) const = default;
};

// Carries one member of each shape under test: scalars, an enum, a list, ordered and unordered
// maps, an optional, a shared pointer, a dictionary wrapper and a set. A new kind of member
// belongs here, in Fields, in Sample and in ExpectSameProfile, or it goes unchecked.
struct Profile {
    std::string name;
    int score = 0;
    double ratio = 0;
    bool active = false;
    Tier tier = Tier::Low;
    std::vector<int> values;
    std::map<std::string, int> counts;
    std::unordered_map<int, Inner> byId;
    std::optional<Inner> extra;
    std::shared_ptr<Inner> shared;
    CV::Common::SerializableDictionary<std::string, std::string> dict;
    std::set<std::string> tags;
};

// Can point to itself or back up its own chain, which the loop and depth tests rely on.
struct Node {
    std::string name;
    std::shared_ptr<Node> next;
};

struct Other {
    int x = 0;
};

// A float is narrower than the double a JSON number is commonly parsed into, so a value can be
// valid in the text and still not fit here.
struct Gauge {
    float level = 0;
};

}  // namespace cvtest

namespace CV::Common {
// An explicit specialisation has to sit in a namespace enclosing the template, and before the
// first use that would instantiate it, hence the return to CV::Common ahead of the tests.
template <>
struct SerializedType<cvtest::Inner> {
    static constexpr std::string_view Name = "Test.Inner";
    static constexpr auto Fields =
        std::make_tuple(MakeField("level", &cvtest::Inner::level), MakeField("label", &cvtest::Inner::label));
};
template <>
struct SerializedType<cvtest::Profile> {
    using P = cvtest::Profile;
    // This string is what appears as "$type" in JSON written with type names, so changing it
    // changes the stored format.
    static constexpr std::string_view Name = "Test.Profile";
    static constexpr auto Fields = std::make_tuple(
        MakeField("name", &P::name), MakeField("score", &P::score), MakeField("ratio", &P::ratio),
        MakeField("active", &P::active), MakeField("tier", &P::tier), MakeField("values", &P::values),
        MakeField("counts", &P::counts), MakeField("byId", &P::byId), MakeField("extra", &P::extra),
        MakeField("shared", &P::shared), MakeField("dict", &P::dict), MakeField("tags", &P::tags));
};
template <>
struct SerializedType<cvtest::Node> {
    static constexpr std::string_view Name = "Test.Node";
    static constexpr auto Fields =
        std::make_tuple(MakeField("name", &cvtest::Node::name), MakeField("next", &cvtest::Node::next));
};
template <>
struct SerializedType<cvtest::Other> {
    static constexpr std::string_view Name = "Test.Other";
    static constexpr auto Fields = std::make_tuple(MakeField("x", &cvtest::Other::x));
};
template <>
struct SerializedType<cvtest::Gauge> {
    static constexpr std::string_view Name = "Test.Gauge";
    static constexpr auto Fields = std::make_tuple(MakeField("level", &cvtest::Gauge::level));
};
}  // namespace CV::Common

namespace cvtest {
namespace {

using CV::Common::InvalidCastException;
using CV::Common::JsonNetUtility;
using CV::Common::SerializationException;
using Json = nlohmann::json;

// Values are picked to expose losses: the list is unsorted, "wood" holds a zero that must not be
// dropped, and 0.25 is exact in binary, so plain equality works. byId has one entry because an
// unordered map promises no order, and a test reads its first array element.
Profile Sample() {
    Profile p;
    p.name = "captain";
    p.score = -42;
    p.ratio = 0.25;
    p.active = true;
    p.tier = Tier::High;
    p.values = {3, 1, 2};
    p.counts = {{"gold", 10}, {"wood", 0}};
    p.byId = {{7, {1, "seven"}}};
    p.extra = Inner{2, "extra"};
    p.shared = std::make_shared<Inner>(Inner{3, "shared"});
    p.dict["k"] = "v";
    p.tags = {"a", "b"};
    return p;
}

void ExpectSameProfile(const Profile& a, const Profile& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.tier, b.tier);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.byId, b.byId);
    EXPECT_EQ(a.extra, b.extra);
    // Reading creates a new Inner, so the pointers differ and only the contents can be compared.
    // The ASSERT stops a null from being dereferenced below; it leaves just this helper, and the
    // calling test goes on.
    ASSERT_EQ(static_cast<bool>(a.shared), static_cast<bool>(b.shared));
    if (a.shared) {
        EXPECT_EQ(*a.shared, *b.shared);
    }
    EXPECT_EQ(a.dict.dict(), b.dict.dict());
    EXPECT_EQ(a.tags, b.tags);
}

struct SettingsCase {
    const char* name;
    const CV::Common::JsonSerializerSettings& settings;
    bool typeNames;
};
const SettingsCase kSettings[] = {{"with type", JsonNetUtility::WithTypeSetting, true},
                                  {"without type", JsonNetUtility::WithoutTypeSetting, false}};

TEST(JsonNetUtilityTest, RoundTripsWithMapsAsKeyValueArrays) {
    for (const auto& c : kSettings) {
        SCOPED_TRACE(c.name);
        std::string text = JsonNetUtility::ToJson(Sample(), c.settings);
        Json json = Json::parse(text);
        // JSON arrays compare in order; the expected order holds because std::map iterates by key,
        // "gold" before "wood".
        EXPECT_EQ(json["counts"], Json::parse(R"([{"Key":"gold","Value":10},{"Key":"wood","Value":0}])"));
        EXPECT_EQ(json["dict"], Json::parse(R"([{"Key":"k","Value":"v"}])"));
        ASSERT_TRUE(json["byId"].is_array());
        EXPECT_EQ(json["byId"][0]["Key"], 7);
        EXPECT_EQ(json.contains("$type"), c.typeNames);
        // Type names have to appear on nested objects too, not just at the root.
        EXPECT_EQ(json["byId"][0]["Value"].contains("$type"), c.typeNames);
        if (c.typeNames) {
            EXPECT_EQ(json["$type"], "Test.Profile");
        }
        EXPECT_NE(text.find("\n  \"name\""), std::string::npos) << "indented";

        auto back = JsonNetUtility::FromJson<Profile>(text, c.settings);
        ASSERT_TRUE(back);
        ExpectSameProfile(*back, Sample());
    }
}

TEST(JsonNetUtilityTest, ReadsAHandWrittenKeyValueArrayIntoAMap) {
    auto profile = JsonNetUtility::FromJsonWithoutType<Profile>(
        R"({"counts": [{"Key": "iron", "Value": 5}, {"Key": "iron", "Value": 6}], "byId": [{"Key": 1, "Value": {"level": 9}}]})");
    ASSERT_TRUE(profile);
    // A repeated key is no error: the later entry wins, so "iron" ends as 6 and not 5.
    EXPECT_EQ(profile->counts, (std::map<std::string, int>{{"iron", 6}}));
    EXPECT_EQ(profile->byId.at(1).level, 9);

    // A map can also be the root. Its text is then an array, which has no place for a "$type", and
    // it is accepted even by the reader that handles type names.
    auto direct = JsonNetUtility::FromJsonWithType<std::unordered_map<std::string, double>>(R"([{"Key":"x","Value":1.5}])");
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->at("x"), 1.5);
}

TEST(JsonNetUtilityTest, RefusesTypeNamesOtherThanTheExpectedType) {
    struct Case {
        const char* json;
    };
    // In turn: an unknown name, the name of another described type, a "$type" that is not a
    // string, and a wrong name one level down in a member.
    for (const char* json : {R"({"$type": "System.Diagnostics.Process, System", "name": "x"})",
                             R"({"$type": "Test.Other", "x": 1})", R"({"$type": 5})",
                             R"({"shared": {"$type": "Test.Node", "name": "n"}})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(JsonNetUtility::FromJsonWithType<Profile>(json), SerializationException);
        Profile target;
        // Populating an existing object is a separate entry point and has to apply the same type
        // check.
        EXPECT_THROW(JsonNetUtility::PopulateWithType(json, target), SerializationException);
    }
    // Without type names "$type" is an ordinary unknown member.
    auto plain = JsonNetUtility::FromJsonWithoutType<Profile>(R"({"$type": "Test.Other", "name": "x"})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, "x");
    // The expected name, or none, is accepted.
    EXPECT_TRUE(JsonNetUtility::FromJsonWithType<Profile>(R"({"$type": "Test.Profile"})"));
    EXPECT_TRUE(JsonNetUtility::FromJsonWithType<Profile>(R"({"name": "untyped"})"));
}

TEST(JsonNetUtilityTest, EmptyNullMalformedAndMisshapenTexts) {
    EXPECT_EQ(JsonNetUtility::FromJsonWithType<Profile>(""), std::nullopt);
    EXPECT_EQ(JsonNetUtility::FromJsonWithoutType<Profile>("null"), std::nullopt);
    // Broken syntax surfaces as the parser's own exception, while the well-formed but misshapen
    // texts below give SerializationException. Callers that catch one do not catch the other.
    EXPECT_THROW(JsonNetUtility::FromJsonWithType<Profile>("{\"name\": "), nlohmann::json::parse_error);
    // Nothing is converted quietly: 3000000000 exceeds the 2147483647 of a 32-bit int, 1.5 is not
    // cut to 1, and 1 is not taken for true. A map written as a plain object is refused, as is an
    // entry without its "Value".
    for (const char* json : {R"({"score": "high"})", R"({"score": 3000000000})", R"({"score": 1.5})",
                             R"({"name": null})", R"({"counts": {"gold": 1}})", R"({"counts": [{"Key": "gold"}]})",
                             R"({"active": 1})", R"([1, 2])"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(JsonNetUtility::FromJsonWithoutType<Profile>(json), SerializationException);
    }
}

TEST(JsonNetUtilityTest, FloatsBeyondTheirRangeAreRefused) {
    // 1e39 fits a double but lies above the largest float, about 3.4e38; converting it unchecked
    // could not give a usable level.
    EXPECT_THROW(JsonNetUtility::FromJsonWithoutType<Gauge>(R"({"level": 1e39})"), SerializationException);
    EXPECT_THROW(JsonNetUtility::FromJsonWithoutType<Gauge>(R"({"level": -1e39})"), SerializationException);
    // This is the largest float written as a double, so the limit itself is still accepted.
    EXPECT_EQ(JsonNetUtility::FromJsonWithoutType<Gauge>(R"({"level": 3.4028234663852886e38})")->level,
              std::numeric_limits<float>::max());
    // JSON has no number for infinity, so it travels as a string; an infinity asked for by name is
    // allowed where an overflowing number is not.
    EXPECT_EQ(JsonNetUtility::FromJsonWithoutType<Gauge>(R"({"level": "-Infinity"})")->level,
              -std::numeric_limits<float>::infinity());
}

TEST(JsonNetUtilityTest, PopulateFillsOnlyNamedMembers) {
    Profile target = Sample();
    // The nested object is merged, not replaced: extra keeps level 2 from the sample and takes
    // only the new label. An explicit null clears shared, whereas members the text leaves out keep
    // their values.
    JsonNetUtility::PopulateWithoutType(R"({"score": 7, "extra": {"label": "renamed"}, "shared": null})", target);
    EXPECT_EQ(target.score, 7);
    EXPECT_EQ(target.name, "captain");
    EXPECT_EQ(target.extra, (Inner{2, "renamed"}));
    EXPECT_EQ(target.shared, nullptr);
}

TEST(JsonNetUtilityTest, SkipsMembersThatLeadBackAndRefusesDeepData) {
    auto a = std::make_shared<Node>(Node{"a", nullptr});
    auto b = std::make_shared<Node>(Node{"b", a});
    a->next = b;
    Json json = Json::parse(JsonNetUtility::ToJsonWithoutType(*b));
    // Writing starts at b and reaches a, whose next is b again. That member is left out
    // altogether, not written as null.
    EXPECT_EQ(json, Json::parse(R"({"name": "b", "next": {"name": "a"}})"));
    a->next.reset();  // break the cycle for the leak checker

    // A thousand nested objects in valid JSON, so the refusal comes from the depth and not from
    // the syntax.
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += R"({"next":)";
    deep += "null";
    for (int i = 0; i < 1000; ++i) deep += "}";
    EXPECT_THROW(JsonNetUtility::FromJsonWithoutType<Node>(deep), SerializationException);
}

class SerializeUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so two tests of this fixture running at the
        // same time do not delete each other's files.
        m_Dir = std::filesystem::temp_directory_path() /
                ("fwutil_serialize_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
    }
    // Runs after a failed ASSERT too, so the directory does not stay behind.
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    // Binary mode prevents newline translation, which would alter the bytes on some platforms. A
    // file that cannot be opened gives an empty vector and no error.
    std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path m_Dir;
};

TEST_F(SerializeUtilityTest, RoundTripsThroughAFile) {
    auto path = m_Dir / "profile.bin";
    CV::SerializeUtility::NativeBinarySerialize(Sample(), path);
    // A finished write must leave no temporary file beside the target.
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "profile.bin.tmp"));
    auto back = CV::SerializeUtility::NativeBinaryDeserialize<Profile>(path);
    ASSERT_TRUE(back);
    ExpectSameProfile(*back, Sample());

    CV::Common::SerializeUtility::NativeBinarySerializeToFile(Sample(), path);  // overwrites
    auto bytes = ReadBytes(path);
    // Reading from memory has to accept the same bytes a file holds, so the two routes share one
    // format.
    auto fromBytes = CV::Common::SerializeUtility::NativeBinaryDeserialize<Profile>(bytes);
    ASSERT_TRUE(fromBytes);
    ExpectSameProfile(*fromBytes, Sample());
}

TEST_F(SerializeUtilityTest, StoredNullAndOtherTypes) {
    auto path = m_Dir / "null.bin";
    // The cast gives the null a type, from which the template learns what is being stored. The
    // null reads back as an empty optional, unlike a missing file, which throws.
    CV::Common::SerializeUtility::NativeBinarySerializeToFile(static_cast<const Profile*>(nullptr), path);
    EXPECT_EQ(CV::Common::SerializeUtility::NativeBinaryDeserializeFromFile<Profile>(path), std::nullopt);

    auto other = m_Dir / "other.bin";
    CV::SerializeUtility::NativeBinarySerialize(Other{5}, other);
    // The file is sound but holds another type, which has its own exception; the next line shows
    // that the same file still reads as Other.
    EXPECT_THROW(CV::SerializeUtility::NativeBinaryDeserialize<Profile>(other), InvalidCastException);
    EXPECT_EQ(CV::SerializeUtility::NativeBinaryDeserialize<Other>(other)->x, 5);
    EXPECT_THROW(CV::SerializeUtility::NativeBinaryDeserialize<Other>(m_Dir / "missing.bin"), SerializationException);
}

TEST_F(SerializeUtilityTest, RefusesEveryTruncationAndCorruptLengths) {
    auto path = m_Dir / "profile.bin";
    CV::SerializeUtility::NativeBinarySerialize(Sample(), path);
    auto bytes = ReadBytes(path);
    // Covers each cut from zero bytes up to one short of the whole; the full size is left out
    // because it is valid. No prefix may pass as a smaller but complete object.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        std::span<const std::uint8_t> prefix(bytes.data(), size);
        EXPECT_THROW(CV::SerializeUtility::NativeBinaryDeserialize<Profile>(prefix), SerializationException);
    }
    auto longer = bytes;
    // One extra byte is refused as well: the input has to end exactly where the object does.
    longer.push_back(0);
    EXPECT_THROW(CV::SerializeUtility::NativeBinaryDeserialize<Profile>(longer), SerializationException);

    // Header (6 bytes), then the root type name's length: claim 4 GiB.
    auto huge = bytes;
    // Four bytes of 0xFF read as 4294967295 in either byte order. The test wants
    // SerializationException, so an allocation failure from trying to make room for that length
    // would not pass.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
    EXPECT_THROW(CV::SerializeUtility::NativeBinaryDeserialize<Profile>(huge), SerializationException);
    auto badMagic = bytes;
    badMagic[0] = 'X';
    EXPECT_THROW(CV::SerializeUtility::NativeBinaryDeserialize<Profile>(badMagic), SerializationException);
}

TEST_F(SerializeUtilityTest, RefusesLoopsAndKeepsTheOldFile) {
    auto path = m_Dir / "node.bin";
    CV::SerializeUtility::NativeBinarySerialize(Node{"old", nullptr}, path);
    auto a = std::make_shared<Node>(Node{"a", nullptr});
    a->next = a;
    // Binary writing refuses a loop, where JSON writing merely skips the member. It targets the
    // path that already holds a good file, so that the last check can show the failed write left
    // it untouched.
    EXPECT_THROW(CV::SerializeUtility::NativeBinarySerialize(*a, path), SerializationException);
    // The node owns itself through next and would never be freed; the link is cut only after the
    // write that needs it.
    a->next.reset();
    EXPECT_EQ(CV::SerializeUtility::NativeBinaryDeserialize<Node>(path)->name, "old");
}

}  // namespace
}  // namespace cvtest
