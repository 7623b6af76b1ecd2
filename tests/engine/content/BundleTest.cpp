/*
 * Tests bundle files from both ends: BundleWriter builds them, Bundle opens them from disk or
 * memory, and the bytes, names and checksums must agree. For faults the writer would not produce,
 * RawBundle lays out magic, manifest length, manifest and payload by hand. Refusals must return
 * null and give a message that names the source and the reason. The fixture supplies a scratch
 * directory that is emptied after each test, and the last test covers the splitting of asset keys,
 * which needs no file.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/Bundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/core/Debug.h"

namespace engine::content {
namespace {

// Copies the text. A literal passed here ends at its first NUL, so binary data has to come in as a
// string with an explicit length.
std::vector<std::byte> Bytes(std::string_view s) {
    const auto* p = reinterpret_cast<const std::byte*>(s.data());
    return {p, p + s.size()};
}

std::string Str(std::span<const std::byte> b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// A file laid out by hand, so every field can be wrong on its own.
std::vector<std::byte> RawBundle(std::string_view magic, std::uint32_t manifestLength, std::string_view manifest,
                                 std::string_view payload) {
    // The length is a separate argument and is not checked against the manifest, so a case can
    // declare 1000 bytes and supply fewer.
    std::string s(magic);
    // Lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
    for (int shift = 0; shift < 32; shift += 8) s.push_back(static_cast<char>((manifestLength >> shift) & 0xFF));
    s += manifest;
    s += payload;
    return Bytes(s);
}

// The honest form, with the right magic and the true length, for cases whose fault lies in the
// manifest or the payload.
std::vector<std::byte> RawBundle(std::string_view manifest, std::string_view payload) {
    return RawBundle(kBundleMagic, static_cast<std::uint32_t>(manifest.size()), manifest, payload);
}

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        // Tests within one process reuse the path, which works because TearDown removes it.
        m_Dir = std::filesystem::temp_directory_path() / ("cv_bundle_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // The stream is closed when the function returns, so the caller can open the path at once.
    std::filesystem::path Write(const std::string& name, const std::vector<std::byte>& bytes) {
        auto path = m_Dir / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path m_Dir;
};

TEST_F(BundleTest, WriteThenReadRoundTrip) {
    // The length is given because the literal contains NULs, which would otherwise end the string
    // after eight bytes.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    BundleWriter writer("lua");
    std::string error;
    ASSERT_TRUE(writer.Add("main", "text", std::string_view("print('hi')"), error)) << error;
    ASSERT_TRUE(writer.Add("icon", "texture", Bytes(binary), error)) << error;
    ASSERT_TRUE(writer.Add("empty", "json", std::string_view(), error)) << error;
    ASSERT_TRUE(writer.Add("名前", "text", std::string_view("utf-8 name"), error)) << error;
    auto path = m_Dir / "lua.bundle";
    ASSERT_TRUE(writer.WriteFile(path, error)) << error;

    auto bundle = Bundle::Open(path, error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->name(), "lua");
    EXPECT_EQ(bundle->source(), path.string());
    ASSERT_EQ(bundle->assets().size(), 4u);
    EXPECT_EQ(bundle->assets()[1].name, "icon");
    EXPECT_EQ(bundle->assets()[1].type, "texture");
    EXPECT_EQ(bundle->Text("main"), "print('hi')");
    EXPECT_EQ(Str(bundle->View("icon")), binary);
    EXPECT_TRUE(bundle->View("empty").empty());
    // An empty asset and a missing one both give an empty view; only Contains or Find tells them
    // apart.
    EXPECT_TRUE(bundle->Contains("empty"));
    EXPECT_EQ(bundle->Text("名前"), "utf-8 name");
    EXPECT_EQ(bundle->Find("missing"), nullptr);
    EXPECT_TRUE(bundle->View("missing").empty());

    // Views point into the one copy of the file; Copy gives bytes of one's own.
    auto view = bundle->View("main");
    // Both ends of the view must lie inside the bundle's buffer, which shows that View does not
    // copy.
    EXPECT_GE(view.data(), bundle->bytes().data());
    EXPECT_LE(view.data() + view.size(), bundle->bytes().data() + bundle->fileSize());
    auto copy = bundle->Copy("main");
    EXPECT_EQ(Str(copy), "print('hi')");
    EXPECT_NE(static_cast<const void*>(copy.data()), static_cast<const void*>(view.data()));

    std::vector<std::byte> built;
    ASSERT_TRUE(writer.Build(built, error));
    // Building again from the same writer must give as many bytes as WriteFile put on disk.
    EXPECT_EQ(bundle->fileSize(), built.size());
    // The checksum covers the whole file, header and manifest included, and is worked out here
    // with zlib as an independent reference. The inner call gives zlib's starting value.
    auto zcrc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(built.data()), static_cast<uInt>(built.size()));
    EXPECT_EQ(bundle->crc(), static_cast<std::uint32_t>(zcrc));

    auto fromMemory = Bundle::FromMemory(built, "memory:lua", error);
    ASSERT_TRUE(fromMemory) << error;
    EXPECT_EQ(fromMemory->Text("main"), "print('hi')");
    EXPECT_EQ(fromMemory->crc(), bundle->crc());
}

TEST_F(BundleTest, WriterRefusesWhatTheReaderWould) {
    BundleWriter writer("b");
    std::string error;
    ASSERT_TRUE(writer.Add("a", "text", std::string_view("1"), error));
    // The name alone decides: a different type does not make the second "a" acceptable.
    EXPECT_FALSE(writer.Add("a", "json", std::string_view("2"), error));
    EXPECT_NE(error.find("'a'"), std::string::npos) << error;
    EXPECT_FALSE(writer.Add("c", "shader", std::string_view("3"), error));
    EXPECT_NE(error.find("shader"), std::string::npos) << error;
    EXPECT_FALSE(writer.Add("", "text", std::string_view("4"), error));
    // The three refused calls must leave nothing behind, so only the first asset counts.
    EXPECT_EQ(writer.assetCount(), 1u);
}

// Names of every length the index hashes differently (under 8 bytes, 8 to 16, longer), many
// enough that probes wrap around the table; the same name once more is refused at the end.
TEST_F(BundleTest, EveryNameIsFoundAmongMany) {
    BundleWriter writer("many");
    std::string error;
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        std::string name = std::to_string(i);
        // Puts 0 to 39 letters before the number, so lengths run from 1 ("0") to 43 (39 letters
        // and "2999"). The names stay distinct because the digits differ.
        name.insert(0, static_cast<std::size_t>(i % 40), 'n');
        names.push_back(name);
        // Each asset holds its own name, so reading the wrong entry shows up in the text as well.
        ASSERT_TRUE(writer.Add(name, "text", std::string_view(name), error)) << error;
    }
    std::vector<std::byte> built;
    ASSERT_TRUE(writer.Build(built, error)) << error;
    auto bundle = Bundle::FromMemory(built, "many", error);
    ASSERT_TRUE(bundle) << error;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto* asset = bundle->Find(names[i]);
        // Comparing addresses proves that the index leads to this very entry in the list.
        ASSERT_EQ(asset, &bundle->assets()[i]) << names[i];
        EXPECT_EQ(bundle->Text(names[i]), names[i]);
        // A near miss: one letter longer than a stored name, and not itself stored.
        EXPECT_EQ(bundle->Find(names[i] + "x"), nullptr) << names[i];
    }
    EXPECT_EQ(bundle->Find(""), nullptr);

    // The manifest as written, with the first name repeated as a last entry.
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(built[8 + i]) << (8 * i);
    std::string manifest(reinterpret_cast<const char*>(built.data()) + kBundleHeaderSize, length);
    // The manifest ends with the two characters "]}", so inserting before them puts the new entry
    // last in the list. Its range, offset 0 and size 1, is valid, which leaves the repeated name
    // as the only fault.
    manifest.insert(manifest.size() - 2, R"(,{"name":")" + names[0] + R"(","type":"text","offset":0,"size":1})");
    std::string payload(reinterpret_cast<const char*>(built.data()) + kBundleHeaderSize + length, built.size() - kBundleHeaderSize - length);
    EXPECT_EQ(Bundle::FromMemory(RawBundle(manifest, payload), "twice", error), nullptr);
    EXPECT_NE(error.find("asset name '" + names[0] + "' appears twice"), std::string::npos) << error;
}

TEST_F(BundleTest, MalformedFilesAreRefusedNamingTheFile) {
    // The valid form: four bytes at offset 0, matched by the payload "abcd". With the payload "ab"
    // the same text is refused.
    const std::string ok = R"({"bundleName":"b","assets":[{"name":"a","type":"text","offset":0,"size":4}]})";
    auto asset = [](const std::string& fields) { return R"({"bundleName":"b","assets":[)" + fields + "]}"; };
    // A reader that recursed once per bracket without a limit could exhaust the stack on this.
    std::string deep(100000, '[');
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* reason;
    };
    // The reasons also fix the order of the checks. The manifest over 16 MiB is declared but not
    // supplied, so the size limit has to be tested before the file length, or the message would be
    // "runs past". In the overflow row, 2^64 - 1 plus 2 wraps to 1, so adding offset and size and
    // comparing with the payload of 4 would let it through.
    const Case cases[] = {
        {"empty file", {}, "truncated"},
        {"short header", Bytes("CVBUNDL1\x01"), "truncated"},
        {"bad magic", RawBundle("CVBUNDL2", static_cast<std::uint32_t>(ok.size()), ok, "abcd"), "magic"},
        {"manifest over 16 MiB", RawBundle("CVBUNDL1", kMaxBundleManifestBytes + 1, "{}", ""), "limit"},
        {"manifest beyond the file", RawBundle("CVBUNDL1", 1000, ok, "abcd"), "runs past"},
        {"not JSON", RawBundle("{bundleName: b", ""), "JSON"},
        {"empty manifest", RawBundle("", "abcd"), "JSON"},
        {"bad UTF-8", RawBundle("{\"bundleName\":\"\xff\xfe\",\"assets\":[]}", ""), "UTF-8"},
        {"deep nesting", RawBundle(deep, ""), "JSON"},
        {"deep nesting under a key", RawBundle("{\"x\":" + deep, ""), "nested deeper than 128 levels"},
        {"UTF-8 cut at the end", RawBundle("{\"bundleName\":\"" + std::string(100, 'b') + "\xF0", ""), "UTF-8"},
        {"NUL inside the manifest", RawBundle(std::string(R"({"bundleName":"b","assets":[]})") + std::string(1, '\0') + "junk", ""), "JSON"},
        {"array root", RawBundle("[1,2]", ""), "object"},
        {"no bundle name", RawBundle(R"({"assets":[]})", ""), "bundleName"},
        {"no assets", RawBundle(R"({"bundleName":"b"})", ""), "assets"},
        {"asset without name", RawBundle(asset(R"({"type":"text","offset":0,"size":1})"), "x"), "no name"},
        {"asset not an object", RawBundle(asset("7"), "x"), "no name"},
        {"beyond the payload", RawBundle(asset(R"({"name":"a","type":"text","offset":2,"size":3})"), "abcd"), "outside"},
        {"size beyond the payload", RawBundle(asset(R"({"name":"a","type":"text","offset":0,"size":5})"), "abcd"), "outside"},
        {"offset plus size overflows",
         RawBundle(asset(R"({"name":"a","type":"text","offset":18446744073709551615,"size":2})"), "abcd"), "outside"},
        {"negative offset", RawBundle(asset(R"({"name":"a","type":"text","offset":-1,"size":1})"), "abcd"), "offset"},
        {"fractional size", RawBundle(asset(R"({"name":"a","type":"text","offset":0,"size":1.5})"), "abcd"), "offset"},
        {"size as text", RawBundle(asset(R"({"name":"a","type":"text","offset":0,"size":"1"})"), "abcd"), "offset"},
        {"duplicate names",
         RawBundle(asset(R"({"name":"a","type":"text","offset":0,"size":1},{"name":"a","type":"json","offset":1,"size":1})"), "ab"),
         "twice"},
        {"unknown type", RawBundle(asset(R"({"name":"a","type":"shader","offset":0,"size":1})"), "a"), "unknown type"},
        {"no type", RawBundle(asset(R"({"name":"a","offset":0,"size":1})"), "a"), "unknown type"},
        {"truncated payload", RawBundle(ok, "ab"), "outside"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Numbered names give each case its own path, so the check on the message cannot match
        // another case's file.
        auto path = Write("case" + std::to_string(index++) + ".bundle", c.bytes);
        std::string error;
        EXPECT_EQ(Bundle::Open(path, error), nullptr) << c.what;
        EXPECT_NE(error.find(path.string()), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;

        std::string memoryError;
        // The same bytes from memory must be refused too, and here the message names the label
        // passed by the caller instead of a path.
        EXPECT_EQ(Bundle::FromMemory(c.bytes, "http://host/x.bundle", memoryError), nullptr) << c.what;
        EXPECT_NE(memoryError.find("http://host/x.bundle"), std::string::npos) << c.what << ": " << memoryError;
    }
    // The well-formed neighbour of the table loads.
    std::string error;
    // Without this, the table would also pass if the reader refused everything.
    EXPECT_TRUE(Bundle::FromMemory(RawBundle(ok, "abcd"), "ok", error)) << error;
}

TEST_F(BundleTest, OptionalFieldsOfNewerFilesAreSkipped) {
    // The unknown fields contain known names on purpose: the assets list inside extra and the size
    // of -1 inside meta must be skipped as a whole, not taken for the real fields. Offset 1 and
    // size 2 in "xyz" then give "yz".
    const std::string manifest = R"({"version": 2, "bundleName": "b", "extra": {"assets": [1, {"name": 5}]},
        "assets": [{"name": "a", "hash": [1, [2]], "type": "json", "meta": {"size": -1}, "offset": 1, "size": 2}]})";
    std::string error;
    auto bundle = Bundle::FromMemory(RawBundle(manifest, "xyz"), "newer", error);
    ASSERT_TRUE(bundle) << error;
    ASSERT_EQ(bundle->assets().size(), 1u);
    EXPECT_EQ(bundle->assets()[0].type, "json");
    EXPECT_EQ(bundle->Text("a"), "yz");
}

TEST_F(BundleTest, EntrySettingsAreKeptAndMalformedOnesComeEmpty) {
    // Both sprites use the same payload byte, which is allowed; ranges may overlap.
    const std::string manifest = R"({"bundleName": "b", "assets": [
        {"name": "a", "type": "sprite", "rect": [1, 2.5, 3, -4], "pixelsPerUnit": 50, "offset": 0, "size": 1},
        {"name": "b", "type": "sprite", "rect": [1, "x"], "pivot": {"x": 1}, "border": true, "offset": 0, "size": 1}]})";
    std::string error;
    auto bundle = Bundle::FromMemory(RawBundle(manifest, "z"), "settings", error);
    ASSERT_TRUE(bundle) << error;
    const auto* a = bundle->Find("a");
    ASSERT_TRUE(a->Numbers("rect"));
    EXPECT_EQ(*a->Numbers("rect"), (std::vector<double>{1, 2.5, 3, -4}));
    // A single number is kept as a list of one.
    EXPECT_EQ(*a->Numbers("pixelsPerUnit"), (std::vector<double>{50}));
    // A setting that is absent gives null, while one that is present but malformed gives an empty
    // list, as the loop below checks. Callers have to handle both.
    EXPECT_EQ(a->Numbers("pivot"), nullptr);
    const auto* b = bundle->Find("b");
    for (const char* key : {"rect", "pivot", "border"}) {
        ASSERT_TRUE(b->Numbers(key)) << key;
        EXPECT_TRUE(b->Numbers(key)->empty()) << key;
    }
    // The manifest as understood carries them on.
    EXPECT_NE(bundle->ManifestJson().find(R"("pixelsPerUnit":50.0)"), std::string::npos) << bundle->ManifestJson();
}

TEST_F(BundleTest, MissingFileIsRefusedNamingIt) {
    std::string error;
    auto path = m_Dir / "none.bundle";
    EXPECT_EQ(Bundle::Open(path, error), nullptr);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

TEST_F(BundleTest, OpenWithoutErrorOutLogsTheRefusal) {
    // Keeps its own copy of each message, since a string_view need not stay valid after the call.
    struct Capture final : ILogHandler {
        std::vector<std::pair<LogType, std::string>> lines;
        void LogMessage(LogType type, std::string_view message) override { lines.emplace_back(type, std::string(message)); }
    };
    auto capture = std::make_shared<Capture>();
    Debug::SetLogHandler(capture);
    // Twelve bytes are enough for a complete header, so the file gets as far as having its magic
    // compared.
    auto path = Write("bad.bundle", Bytes("NOTABUNDLE--"));
    EXPECT_EQ(Bundle::Open(path), nullptr);
    // Taken off before the assertions, because a failed ASSERT leaves the test at once and would
    // keep the handler installed for later ones. The local pointer keeps the captured lines
    // readable.
    Debug::SetLogHandler(nullptr);
    ASSERT_EQ(capture->lines.size(), 1u);
    EXPECT_EQ(capture->lines[0].first, LogType::Error);
    EXPECT_NE(capture->lines[0].second.find(path.string()), std::string::npos);
}

// Cut or damaged files are refused or read within their bounds, never past them.
TEST_F(BundleTest, DamagedFilesNeverReadOutOfBounds) {
    BundleWriter writer("fuzz");
    std::string error;
    // Sizes go from 0 to 259 in steps of 37, so the first asset is empty and the last is not.
    for (int i = 0; i < 8; ++i) writer.Add("asset" + std::to_string(i), "text", std::string(37 * i, 'x'), error);
    std::vector<std::byte> good;
    ASSERT_TRUE(writer.Build(good, error));
    // Stops short of the full size, so each round lacks at least one byte. Even the longest cut
    // must be refused, because the last byte belongs to an asset.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<std::byte> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(Bundle::FromMemory(std::move(part), "cut", error), nullptr) << cut;
    }
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        auto damaged = good;
        // Up to three bytes change per round; a draw may hit the same place twice or write the
        // value already there.
        for (int flips = 0; flips < 3; ++flips) {
            damaged[random() % damaged.size()] = static_cast<std::byte>(random() & 0xFF);
        }
        auto bundle = Bundle::FromMemory(std::move(damaged), "damaged", error);
        // Refusal is a good outcome here. A bundle that loads may contain changed text or names,
        // so only its bounds are checked.
        if (!bundle) continue;
        for (const auto& a : bundle->assets()) {
            auto view = bundle->View(a);
            // The size in the entry has to match the view, or a caller trusting the entry would
            // read too far.
            ASSERT_EQ(view.size(), a.size);
            ASSERT_LE(view.data() + view.size(), bundle->bytes().data() + bundle->fileSize());
        }
    }
}

TEST(BundleAssetKeyTest, SubAssetAddressing) {
    struct Case {
        const char* key;
        const char* name;
        const char* sub;
    };
    // A key is split only if it ends with a bracket pair that has text before it and inside it,
    // with no further brackets. "atlas[icon]" gives atlas and icon; "a[]", "[sub]", "a[b]c" and
    // "a[b[c]]" stay whole, so assets whose names contain brackets can still be addressed.
    const Case cases[] = {
        {"atlas[icon]", "atlas", "icon"},
        {"ui/atlas.png[btn_ok]", "ui/atlas.png", "btn_ok"},
        {"plain", "plain", ""},
        {"a[]", "a[]", ""},
        {"[sub]", "[sub]", ""},
        {"a[b", "a[b", ""},
        {"a[b]c", "a[b]c", ""},
        {"a[b[c]]", "a[b[c]]", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto key = ParseBundleAssetKey(c.key);
        EXPECT_EQ(key.name, c.name) << c.key;
        EXPECT_EQ(key.subName, c.sub) << c.key;
        // HasSubName must be false for the keys that were left whole, including the empty one.
        EXPECT_EQ(key.HasSubName(), std::string_view(c.sub).size() > 0) << c.key;
    }
}

}  // namespace
}  // namespace engine::content
