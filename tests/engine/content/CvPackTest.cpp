/*
 * Tests the pack builder end to end. Each test gets its own temporary folder with a small source
 * tree, writes a JSON manifest into it, runs Build or the command-line Main, and reads the results
 * back from disk. Bundles are reopened with the engine's own Bundle reader, so writer and reader
 * are checked against each other. The manifest the tests start from is valid, and those that need
 * another shape change a copy before writing it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cvpack/CvPack.h"
#include "engine/content/Bundle.h"

namespace cvpack {
namespace {

using Json = nlohmann::json;

// Binary mode keeps the bytes exact, which the hash and size checks need. A file that cannot be
// opened reads as an empty string, so the caller's comparison or parse fails instead.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, since an ofstream does not, and replaces any earlier content.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Sorted because directory iteration has no fixed order. A missing folder counts as empty, which
// lets a test ask for the output of a build that never created it.
std::vector<std::string> Files(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir)) return names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CvPackTest : public ::testing::Test {
protected:
    // The process id and test name in the path keep parallel runs and other tests apart. Removing
    // the folder first clears what an interrupted run with the same id may have left.
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("cv_pack_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        WriteText(m_Dir / "src" / "main.bytes", "require('util')\n");
        WriteText(m_Dir / "src" / "lua" / "util.bytes", "return {}\n");
        // The explicit length of 9 keeps the zero byte and the one after it. Built from the
        // literal alone, the string would stop at the zero with 7 bytes.
        WriteText(m_Dir / "src" / "login.pb", std::string("\x0a\x05login\x00\x01", 9));
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // Two bundles with three assets, where protos depends on lua. Tests address the parts by
    // position: bundles[0] is lua with main and util, bundles[1] is protos with login.
    Json Manifest() const {
        return Json::parse(R"({
            "locatorId": "Main", "playerVersion": "1.0.0", "resVersion": "1.0.0.0", "useRemoteAsset": false,
            "bundles": [
              {"name": "lua", "assets": [
                 {"name": "main", "file": "main.bytes", "type": "text", "labels": ["lua"]},
                 {"name": "util", "file": "lua/util.bytes", "type": "text", "labels": ["lua", "core"]}]},
              {"name": "protos", "dependencies": ["lua"], "options": {"priority": 5, "retryCount": 2},
               "assets": [{"name": "login", "file": "login.pb", "type": "text", "labels": ["protos"]}]}
            ]})");
    }
    // The manifest lies beside the sources because its file entries, such as lua/util.bytes, are
    // relative to its own folder.
    std::filesystem::path WriteManifest(const Json& manifest) const {
        auto path = m_Dir / "src" / "manifest.json";
        WriteText(path, manifest.dump());
        return path;
    }
    // SetUp does not create this folder, so it is absent until Build or a test writes to it.
    std::filesystem::path out() const { return m_Dir / "out"; }

    std::filesystem::path m_Dir;
};

TEST_F(CvPackTest, BuildWritesBundlesCatalogAndSettingsThatReadBack) {
    std::string error;
    ASSERT_TRUE(Build(WriteManifest(Manifest()), out(), error)) << error;
    EXPECT_EQ(Files(out()), (std::vector<std::string>{"catalog.hash", "catalog.json", "lua.bundle", "protos.bundle", "settings.json"}));

    auto catalogText = ReadText(out() / "catalog.json");
    auto catalog = Json::parse(catalogText);
    EXPECT_EQ(catalog["m_LocatorId"], "Main");
    EXPECT_EQ(catalog["m_PlayerVersion"], "1.0.0");
    EXPECT_EQ(catalog["m_ResVersion"], "1.0.0.0");
    EXPECT_EQ(catalog["m_UseRemoteAsset"], false);
    // The hash covers the catalog text exactly as written, so it is taken from the raw file and
    // not from re-serialized JSON. The comparison also rules out a trailing newline in
    // catalog.hash.
    EXPECT_EQ(ReadText(out() / "catalog.hash"), Md5Hex(catalogText.data(), catalogText.size()));

    ASSERT_EQ(catalog["bundles"].size(), 2u);
    // Each entry is compared with the file it describes: hash and size with the raw bytes, crc and
    // name with what the reader reports.
    for (const auto& entry : catalog["bundles"]) {
        std::string key = entry["key"];
        auto bytes = ReadText(out() / key);
        auto bundle = engine::content::Bundle::Open(out() / key, error);
        ASSERT_TRUE(bundle) << error;
        const auto& options = entry["options"];
        EXPECT_EQ(entry["internalId"], "{ContentPath}/" + key);
        EXPECT_EQ(entry["provider"], kBundleProvider);
        EXPECT_EQ(options["hash"], Md5Hex(bytes.data(), bytes.size()));
        EXPECT_EQ(std::string(options["hash"]).size(), 32u);
        EXPECT_EQ(options["crc"], bundle->crc());
        EXPECT_EQ(options["bundleSize"], bytes.size());
        EXPECT_EQ(options["bundleName"], bundle->name());
    }
    // Catalog order follows manifest order, so index 1 is protos. Its dependency is given as lua
    // in the manifest but becomes the key lua.bundle here, and the timeout the manifest leaves out
    // is written as 0.
    const auto& protos = catalog["bundles"][1];
    EXPECT_EQ(protos["dependencies"], Json::array({"lua.bundle"}));
    EXPECT_EQ(protos["options"]["priority"], 5);
    EXPECT_EQ(protos["options"]["retryCount"], 2);
    EXPECT_EQ(protos["options"]["timeout"], 0);

    ASSERT_EQ(catalog["assets"].size(), 3u);
    // Assets are listed bundle by bundle, so index 1 is the second asset of lua.
    const auto& util = catalog["assets"][1];
    EXPECT_EQ(util["keys"], Json::array({"util"}));
    EXPECT_EQ(util["labels"], Json::array({"lua", "core"}));
    EXPECT_EQ(util["type"], "text");
    EXPECT_EQ(util["bundle"], "lua.bundle");
    EXPECT_EQ(util["provider"], kAssetProvider);

    auto lua = engine::content::Bundle::Open(out() / "lua.bundle", error);
    ASSERT_TRUE(lua);
    EXPECT_EQ(lua->Text("main"), "require('util')\n");
    EXPECT_EQ(lua->Text("util"), "return {}\n");
    auto pb = engine::content::Bundle::Open(out() / "protos.bundle", error);
    ASSERT_TRUE(pb);
    // Text assets may hold zero bytes, and all 9 must come back.
    EXPECT_EQ(pb->Text("login"), std::string("\x0a\x05login\x00\x01", 9));

    auto settings = Json::parse(ReadText(out() / "settings.json"));
    ASSERT_EQ(settings["catalogs"].size(), 1u);
    EXPECT_EQ(settings["catalogs"][0]["key"], "Main");
    EXPECT_EQ(settings["catalogs"][0]["internalId"], "{ContentPath}/catalog.json");
    // A local catalog has no hash files to compare; the remote case below expects two.
    EXPECT_TRUE(settings["catalogs"][0]["dependencies"].empty());
    EXPECT_EQ(settings["disableCatalogUpdateOnStart"], false);
}

TEST_F(CvPackTest, RemoteCatalogGetsItsTwoHashDependencies) {
    auto manifest = Manifest();
    manifest["useRemoteAsset"] = true;
    // The path ends in a slash, and the expected address is this text with catalog.hash appended.
    manifest["remoteCatalogLoadPath"] = "https://cdn.example/res_ver_flag/";
    std::string error;
    ASSERT_TRUE(Build(WriteManifest(manifest), out(), error)) << error;
    auto settings = Json::parse(ReadText(out() / "settings.json"));
    const auto& deps = settings["catalogs"][0]["dependencies"];
    // Order matters: the remote hash comes first, the locally cached one second.
    ASSERT_EQ(deps.size(), 2u);
    EXPECT_EQ(deps[0]["internalId"], "https://cdn.example/res_ver_flag/catalog.hash");
    EXPECT_EQ(deps[1]["internalId"], kDefaultCatalogCachePath);
    EXPECT_EQ(Json::parse(ReadText(out() / "catalog.json"))["m_UseRemoteAsset"], true);
}

TEST_F(CvPackTest, BadManifestsWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* reason;
    };
    // Each row breaks the valid manifest and names a fragment the error must contain. Some edits
    // break more than one rule: renaming the lua bundle also leaves protos with an unknown
    // dependency, yet the error must be about the name.
    const Case cases[] = {
        {"missing asset file", [](Json& m) { m["bundles"][0]["assets"][0]["file"] = "nope.bytes"; }, "nope.bytes"},
        {"repeated asset name", [](Json& m) { m["bundles"][0]["assets"][1]["name"] = "main"; }, "twice"},
        {"address in two bundles", [](Json& m) { m["bundles"][1]["assets"][0]["name"] = "main"; }, "two assets"},
        {"unknown type", [](Json& m) { m["bundles"][0]["assets"][0]["type"] = "shader"; }, "shader"},
        {"bundle name with a path", [](Json& m) { m["bundles"][0]["name"] = "../evil"; }, "plain file name"},
        {"bundle listed twice", [](Json& m) { m["bundles"][1]["name"] = "lua"; }, "listed twice"},
        {"unknown dependency", [](Json& m) { m["bundles"][1]["dependencies"] = Json::array({"gfx"}); }, "gfx"},
        {"no locator id", [](Json& m) { m.erase("locatorId"); }, "locatorId"},
        {"no bundles", [](Json& m) { m.erase("bundles"); }, "bundles"},
        {"labels not a list", [](Json& m) { m["bundles"][0]["assets"][0]["labels"] = "lua"; }, "labels"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row keeps the changes from adding up.
        auto manifest = Manifest();
        c.change(manifest);
        std::string error;
        EXPECT_FALSE(Build(WriteManifest(manifest), out(), error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // Even a fault in the second bundle must leave no file from the first. The rows share one
        // output folder, so a leftover would also fail the rows after it.
        EXPECT_TRUE(Files(out()).empty()) << c.what;
    }
    WriteText(m_Dir / "src" / "broken.json", "{ not json");
    std::string error;
    EXPECT_FALSE(Build(m_Dir / "src" / "broken.json", out(), error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
}

// Main returns 0 for success and for help, 1 when a bundle cannot be read, and 2 for a command
// line it does not accept.
TEST_F(CvPackTest, CommandLine) {
    auto manifest = WriteManifest(Manifest()).string();
    std::ostringstream out1, err1;
    EXPECT_EQ(Main({"build", manifest, out().string()}, out1, err1), 0) << err1.str();

    std::ostringstream out2, err2;
    // Reads the bundle written by the build command above, so the two must stay in this order.
    EXPECT_EQ(Main({"list", (out() / "lua.bundle").string()}, out2, err2), 0) << err2.str();
    EXPECT_NE(out2.str().find("\"bundleName\": \"lua\""), std::string::npos) << out2.str();
    EXPECT_NE(out2.str().find("\"name\": \"util\""), std::string::npos);

    // Twelve bytes that list must reject, with the file name on the error stream.
    WriteText(out() / "bad.bundle", "CVBUNDL1\xff\xff\xff\xff");
    std::ostringstream out3, err3;
    EXPECT_EQ(Main({"list", (out() / "bad.bundle").string()}, out3, err3), 1);
    EXPECT_NE(err3.str().find("bad.bundle"), std::string::npos) << err3.str();

    std::ostringstream out4, err4;
    EXPECT_EQ(Main({"pack"}, out4, err4), 2);
    std::ostringstream out5, err5;
    EXPECT_EQ(Main({"--help"}, out5, err5), 0);
    // Help was asked for, so it goes to the normal output stream.
    EXPECT_NE(out5.str().find("settings.json"), std::string::npos);
}

}  // namespace
}  // namespace cvpack
