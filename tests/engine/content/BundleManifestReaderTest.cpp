/*
 * Compares two ways of reading a bundle manifest: ReadBundleManifest, which starts with a quick
 * pass, and ReadAnyBundleManifest, the full reader. Quick and Full run them on the same text and
 * payload size, and ExpectSame demands the same verdict, the same reason and the same contents.
 * The tables hold no expected outcomes, so the full reader is the reference and a case only has to
 * be worth comparing. Further tests cut a written manifest at each position and lower the JSON
 * nesting limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/BundleManifestReader.h"
#include "engine/content/BundleWriter.h"
#include "engine/core/JsonText.h"

namespace engine::content {
namespace {

// What one read gave. Each read starts from a fresh one, so nothing carries over between readers.
struct Outcome {
    bool ok = false;
    std::string reason;
    BundleManifest manifest;
};

// payload is only a byte count that offsets and sizes are checked against; no payload bytes are
// needed.
Outcome Quick(std::string_view json, std::uint64_t payload) {
    Outcome o;
    o.ok = ReadBundleManifest(json, payload, o.manifest, o.reason);
    return o;
}

Outcome Full(std::string_view json, std::uint64_t payload) {
    Outcome o;
    o.ok = ReadAnyBundleManifest(json, payload, o.manifest, o.reason);
    return o;
}

// Refusals must match down to the wording, since callers should not be able to tell which reader
// spoke. An ASSERT here returns from this helper only, so the calling loop goes on to its next
// case; what names the case in the output.
void ExpectSame(const Outcome& quick, const Outcome& full, const std::string& what) {
    ASSERT_EQ(quick.ok, full.ok) << what << ": " << quick.reason << " / " << full.reason;
    EXPECT_EQ(quick.reason, full.reason) << what;
    // After a refusal the manifest contents are not compared.
    if (!quick.ok) return;
    EXPECT_EQ(quick.manifest.bundleName, full.manifest.bundleName) << what;
    // Has to stop on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(quick.manifest.assets.size(), full.manifest.assets.size()) << what;
    for (std::size_t i = 0; i < quick.manifest.assets.size(); ++i) {
        const auto& q = quick.manifest.assets[i];
        const auto& f = full.manifest.assets[i];
        EXPECT_EQ(q.name, f.name) << what << " #" << i;
        EXPECT_EQ(q.type, f.type) << what << " #" << i;
        EXPECT_EQ(q.offset, f.offset) << what << " #" << i;
        EXPECT_EQ(q.size, f.size) << what << " #" << i;
        EXPECT_EQ(q.numbers, f.numbers) << what << " #" << i;
    }
}

// The quick pass over plain manifests must give what the full reader gives, on the plain
// layouts it reads itself and on every near miss it must hand over.
TEST(BundleManifestReaderTest, QuickPassAgreesWithTheFullReader) {
    auto wrap = [](const std::string& assets) { return R"({"bundleName":"b","assets":[)" + assets + "]}"; };
    // Takes the numbers as text, so that spellings such as 01, -0 or 1e0 reach the readers
    // unchanged.
    auto one = [&](const std::string& offset, const std::string& size) {
        return wrap(R"({"name":"a","type":"text","offset":)" + offset + R"(,"size":)" + size + "}");
    };
    struct Case {
        const char* what;
        std::string json;
        std::uint64_t payload;
    };
    // Asset a covers byte 0 and b covers bytes 1 and 2, so the two together need a payload of 3.
    const std::string a = R"({"name":"a","type":"text","offset":0,"size":1})";
    const std::string b = R"({"name":"b","type":"json","offset":1,"size":2})";
    // Several rows sit on a boundary. 18446744073709551615 is the largest 64-bit value and the
    // next row is one more; both use the largest possible payload, so the payload bound does not
    // decide the result. In the wrapping row, 2^64 - 1 plus 2 comes to 1 in 64 bits, which would
    // look as if it fitted a payload of 4. The row with a NUL appends it as a character, because a
    // plain literal would end there.
    const Case cases[] = {
        {"written layout", wrap(a + "," + b), 3},
        {"empty list", R"({"bundleName":"b","assets":[]})", 0},
        {"empty list with space", "{ \"bundleName\" : \"b\" , \"assets\" : [ \n ] }", 0},
        {"assets before the name", R"({"assets":[)" + a + R"(],"bundleName":"b"})", 1},
        {"spaced, tabs and line breaks", "{\"bundleName\":\"b\",\r\n\t\"assets\": [ {\"name\" : \"a\", \"type\":\"text\",\n\"offset\" : 0 , \"size\" :1 } ] }\n", 1},
        {"fields in another order", wrap(R"({"size":1,"offset":0,"type":"text","name":"a"})"), 1},
        {"types changing", wrap(a + "," + b + R"(,{"name":"c","type":"text","offset":0,"size":3})"), 3},
        {"unknown type after a known one", wrap(a + R"(,{"name":"c","type":"shader","offset":0,"size":1})"), 3},
        {"type that only starts like a known one", wrap(R"({"name":"a","type":"texts","offset":0,"size":1})"), 1},
        {"name twice in an asset", wrap(R"({"name":"a","name":"z","type":"text","offset":0,"size":1})"), 1},
        {"size twice in an asset", wrap(R"({"name":"a","type":"text","offset":0,"size":1,"size":2})"), 2},
        {"bundle name twice", R"({"bundleName":"x","bundleName":"y","assets":[]})", 0},
        {"assets twice", R"({"bundleName":"b","assets":[)" + a + R"(],"assets":[)" + b + "]}", 3},
        {"unknown root field", R"({"bundleName":"b","v":[1,{"x":2}],"assets":[]})", 0},
        {"unknown asset field", wrap(R"({"name":"a","type":"text","hash":"00","offset":0,"size":1})"), 1},
        {"entry settings", wrap(R"({"name":"a","type":"sprite","rect":[0,1,2.5,3],"pixelsPerUnit":100,"offset":0,"size":1})"), 1},
        {"escaped name", wrap(R"({"name":"a\"b\\c\u0041","type":"text","offset":0,"size":1})"), 1},
        {"escaped bundle name", R"({"bundleName":"b\/c","assets":[]})", 0},
        {"non-ASCII name", wrap("{\"name\":\"\xC3\xA9t\xC3\xA9\",\"type\":\"text\",\"offset\":0,\"size\":1}"), 1},
        {"bad UTF-8 name", wrap("{\"name\":\"\xC3\",\"type\":\"text\",\"offset\":0,\"size\":1}"), 1},
        {"raw tab inside a name", wrap("{\"name\":\"a\tb\",\"type\":\"text\",\"offset\":0,\"size\":1}"), 1},
        {"long name", wrap(R"({"name":")" + std::string(70, 'n') + R"(","type":"text","offset":0,"size":1})"), 1},
        {"empty name", wrap(R"({"name":"","type":"text","offset":0,"size":1})"), 1},
        {"missing size", wrap(R"({"name":"a","type":"text","offset":0})"), 1},
        {"zero", one("0", "0"), 0},
        {"leading zero", one("01", "1"), 5},
        {"negative zero", one("-0", "1"), 5},
        {"negative", one("-1", "1"), 5},
        {"fraction", one("0", "1.0"), 5},
        {"exponent", one("0", "1e0"), 5},
        {"capital exponent", one("1E0", "1"), 5},
        {"seven digits", one("1234567", "7654321"), 10'000'000},
        {"eight digits", one("12345678", "87654321"), 100'000'000},
        {"nine digits", one("123456789", "987654321"), 2'000'000'000},
        {"nineteen digits", one("1000000000000000000", "9999999999999999999"), ~std::uint64_t{0}},
        {"twenty digits", one("0", "18446744073709551615"), ~std::uint64_t{0}},
        {"past the 64-bit range", one("0", "18446744073709551616"), ~std::uint64_t{0}},
        {"offset past the payload", one("3", "2"), 4},
        {"size past the payload", one("0", "5"), 4},
        {"wrapping offset and size", one("18446744073709551615", "2"), 4},
        {"number as text", one("0", "\"1\""), 4},
        {"number as null", one("null", "1"), 4},
        {"trailing comma in the list", wrap(a + ","), 1},
        {"trailing comma in an asset", wrap(R"({"name":"a","type":"text","offset":0,"size":1,})"), 1},
        {"missing comma", wrap(a + b), 3},
        {"asset not an object", wrap("7"), 1},
        {"nested list", wrap("[" + a + "]"), 1},
        {"no bundle name", R"({"assets":[]})", 0},
        {"no assets", R"({"bundleName":"b"})", 0},
        {"bundle name not text", R"({"bundleName":1,"assets":[]})", 0},
        {"text after the root", R"({"bundleName":"b","assets":[]} x)", 0},
        {"second root", R"({"bundleName":"b","assets":[]}{})", 0},
        {"NUL after the root", std::string(R"({"bundleName":"b","assets":[]})") + '\0', 0},
        {"cut inside a name", R"({"bundleName":"b","assets":[{"name":"lua/mod)", 1},
        {"cut inside a number", R"({"bundleName":"b","assets":[{"name":"a","type":"text","offset":12)", 100},
        {"cut after an asset", wrap(a).substr(0, wrap(a).size() - 2), 1},
        {"empty", "", 0},
        {"array root", "[]", 0},
    };
    for (const auto& c : cases) ExpectSame(Quick(c.json, c.payload), Full(c.json, c.payload), c.what);

    // Every cut of a written manifest, so each scanner meets the end of the text at every
    // point of a block and of a number.
    BundleWriter writer("cuts");
    std::string error;
    // The asset sizes are 1000, 5321 and 9642 and the names end in 0, 7919 and 15838, so the
    // entries differ in length and cuts fall at varied places.
    for (int i = 0; i < 3; ++i) writer.Add("lua/module_" + std::to_string(i * 7919), "text", std::string(1000 + i * 4321, 'x'), error);
    std::vector<std::byte> file;
    ASSERT_TRUE(writer.Build(file, error)) << error;
    std::uint32_t length = 0;
    // The file starts with eight bytes of magic, then the manifest length in four bytes, lowest
    // first. The manifest follows at byte 12 and the payload takes the rest.
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(file[8 + i]) << (8 * i);
    std::string manifest(reinterpret_cast<const char*>(file.data()) + 12, length);
    const std::uint64_t payload = file.size() - 12 - length;
    // The whole text must be accepted first; otherwise the cuts could agree merely because both
    // readers refuse everything.
    ASSERT_TRUE(Quick(manifest, payload).ok);
    // The payload size stays that of the whole file, so only the text changes between rounds. The
    // last round, with cut equal to the size, compares the uncut manifest.
    for (std::size_t cut = 0; cut <= manifest.size(); ++cut) {
        ExpectSame(Quick(manifest.substr(0, cut), payload), Full(manifest.substr(0, cut), payload), "cut at " + std::to_string(cut));
    }
}

// The nesting limit holds for the quick pass too: a limit below three refuses any asset.
TEST(BundleManifestReaderTest, QuickPassKeepsTheNestingLimit) {
    // Three levels deep: the root object, the assets list and the asset object.
    const std::string json = R"({"bundleName":"b","assets":[{"name":"a","type":"text","offset":0,"size":1}]})";
    // The limit is shared by the whole process, so it is put back in each round as soon as both
    // readers have run, before anything is checked.
    const int saved = JsonLimits::MaxDepth();
    for (int limit : {1, 2, 3}) {
        JsonLimits::SetMaxDepth(limit);
        Outcome quick = Quick(json, 1);
        Outcome full = Full(json, 1);
        JsonLimits::SetMaxDepth(saved);
        ExpectSame(quick, full, "limit " + std::to_string(limit));
        // Agreement alone would also hold if both readers ignored the limit, so the verdict itself
        // is checked: 1 and 2 refuse, 3 accepts.
        EXPECT_EQ(quick.ok, limit >= 3) << limit;
    }
}

}  // namespace
}  // namespace engine::content
