// The version rules, the reading of the version reply, and the texts the check builds.
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utility/VersionUtility.h"
#include "startup/version/DisplayText.h"
#include "startup/version/VersionReplyReader.h"
#include "startup/version/VersionRequestText.h"
#include "support/LogCapture.h"

namespace CV {
namespace {

TEST(VersionUtilityTest, PlainComparisonOfDottedVersions) {
    struct Case {
        const char* older;
        const char* newer;
        int expected;
    };
    const Case cases[] = {
        {"1.2", "1.2.0.1", 1}, {"1.10", "1.9", -1}, {"1.2", "1.2.0", 0}, {"1.2b", "1.2", 1},
        {"2b", "0", 0},        {"", "0.0", 0},      {"1.2.3", "1.2.4", 1}, {"99999999999.1", "0.2", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionUtility::CompareVersion(c.older, c.newer), c.expected) << c.older << " vs " << c.newer;
    EXPECT_EQ(VersionUtility::TryParse("2b"), 0);
    EXPECT_EQ(VersionUtility::TryParse(" 7"), 0);
    EXPECT_EQ(VersionUtility::TryParse("42"), 42);
    EXPECT_EQ(VersionUtility::GenerateVersion("1..x.3"), (std::vector<int>{1, 0, 0, 3}));
    EXPECT_EQ(VersionUtility::GenerateVersion(""), std::vector<int>{0});
}

TEST(VersionUtilityTest, ApplicationAndContentUpdateRules) {
    struct Case {
        const char* remote;
        const char* local;
        bool app;
        bool res;
    };
    const Case cases[] = {
        {"1.3.0", "1.2.9", true, true},        // minor ahead
        {"1.2.9", "1.2.0", false, false},      // the application never looks past the second part; content skips only the third
        {"2.0", "1.9.9", false, false},        // part counts differ
        {"1.2.0.5", "1.2.0.4", false, true},   // fourth part counts for content
        {"1.2.7.4", "1.2.0.4", false, false},  // third part alone never
        {"1.2.0.3", "1.2.0.4", false, false},  // older never
        {"1.1.9.9", "1.2.0.0", false, false},  // older at the first difference
        {"", "1.2.0", false, false},
        {"1.2.0", "1.2.0", false, false},
        {"0.9", "0.10", false, false},
        {"0.10", "0.9", true, true},
        {"1.3.0-rc", "1.2.9", true, true},     // a part that does not parse counts as 0
        {"1.x.0", "1.2.0", false, false},
    };
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(VersionUtility::IsAppUpdate(c.remote, c.local), c.app) << c.remote << " vs " << c.local;
        EXPECT_EQ(VersionUtility::IsResUpdate(c.remote, c.local), c.res) << c.remote << " vs " << c.local;
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "remote app version 1.3.0, local app version 1.2.9, needUpdate True"));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "remote res version 1.2.0.3, local res version 1.2.0.4, needUpdate False"));
}

TEST(VersionUtilityTest, StrictVersionForm) {
    for (const char* good : {"1", "1.2.0.5", "0.0.0.0", "123456789.1"}) EXPECT_TRUE(VersionUtility::IsStrictVersion(good)) << good;
    for (const char* bad : {"", ".1", "1.", "1..2", "1.2a", "+1.2", "-1.2", "1 .2", "1234567890.1", "1.2.3.4.5.6.7.8.9",
                            "\xD9\xA1.2"})
        EXPECT_FALSE(VersionUtility::IsStrictVersion(bad)) << bad;
}

TEST(VersionReplyReaderTest, AcceptedReplyFillsEveryField) {
    const char* body = R"({"code": 1, "msg": "ok", "time": 1700000000123, "extra": [1, 2], "data": {
        "app_ver": "1.3.0", "res_ver": "1.3.0.2", "is_app_store": 1, "store_url": "https://store.example.com/app",
        "package_url": "https://cdn.example.com/game-1.3.0.apk", "package_size": 5000000000,
        "package_hash": "0123456789abcdef0123456789abcdef", "review": 1, "quality": 2, "ip": "198.51.100.7",
        "server_url": "game.example.com", "server_port": 7001, "server_notice": "https://status.example.com", "new_key": true}})";
    VersionRequestInfo reply = VersionReplyReader::Read(body, false);
    EXPECT_EQ(reply.code, 1);
    EXPECT_EQ(reply.time, 1700000000123);
    const VersionInfo& d = reply.data;
    EXPECT_EQ(d.app_ver, "1.3.0");
    EXPECT_EQ(d.package_size, 5000000000);
    EXPECT_EQ(d.server_port, 7001);
    EXPECT_TRUE(d.IsStoreUdpate());
    EXPECT_EQ(d.GetAppUpdateUrl(), "https://store.example.com/app");
    EXPECT_EQ(d.ToString(),
              "VersionInfo: app_ver: 1.3.0, res_ver: 1.3.0.2, is_app_store: 1, store_url: https://store.example.com/app, "
              "package_url: https://cdn.example.com/game-1.3.0.apk, package_size: 5000000000, package_hash: "
              "0123456789abcdef0123456789abcdef, review: 1, quality: 2, ip: 198.51.100.7");
    VersionInfo packaged = d;
    packaged.is_app_store = 0;
    EXPECT_EQ(packaged.GetAppUpdateUrl(), "https://cdn.example.com/game-1.3.0.apk");
}

TEST(VersionReplyReaderTest, UnreadableReplies) {
    struct Case {
        const char* body;
        const char* message;  // part of the reader's message
    };
    const Case cases[] = {
        {"", "parse_error"},
        {"<html></html>", "parse_error"},
        {"[1, 2]", "not a JSON object"},
        {R"({"code": "1"})", "'code' is not an integer"},
        {R"({"code": 1.5})", "'code' is not an integer"},
        {R"({"code": 4294967296})", "'code' is out of range"},
        {R"({"code": 1, "data": []})", "'data' is not an object"},
        {R"({"code": 1, "data": {"server_port": 1e3}})", "'server_port' is not an integer"},
        {R"({"code": 1, "data": {"app_ver": 13}})", "'app_ver' is not a string"},
        {R"({"code": 1, "data": {"res_ver": "1.3.0.2-rc"}})", "'res_ver' is not a dotted version"},
        {R"({"code": 1, "data": {"res_ver": "../1.2"}})", "'res_ver' is not a dotted version"},
        {R"({"code": 1, "data": {"res_ver": 12}})", "'res_ver' is not a string"},
        {"{\"code\": 1, \"msg\": \"\xFF\"}", "parse_error"},
        {R"({"code": 1} trailing)", "parse_error"},
    };
    for (const Case& c : cases) {
        VersionRequestInfo reply = VersionReplyReader::Read(c.body, false);
        EXPECT_EQ(reply.code, VersionRequestInfo::kUnreadable) << c.body;
        EXPECT_NE(reply.msg.find(c.message), std::string::npos) << c.body << " gave " << reply.msg;
        EXPECT_EQ(reply.data, VersionInfo{}) << "nothing of an unreadable reply is kept";
    }
}

// The application version is only compared, so any text reads; the content version goes
// into paths and stays strict.
TEST(VersionReplyReaderTest, ApplicationVersionWithATextPartIsRead) {
    for (const char* version : {"1.3.0-rc", "1.2.x", "2.0.0 beta"}) {
        nlohmann::json body = {{"code", 1}, {"data", {{"app_ver", version}, {"res_ver", "1.3.0.2"}}}};
        VersionRequestInfo reply = VersionReplyReader::Read(body.dump(), false);
        EXPECT_EQ(reply.code, 1) << version << ": " << reply.msg;
        EXPECT_EQ(reply.data.app_ver, version);
        EXPECT_EQ(reply.data.res_ver, "1.3.0.2");
    }
}

TEST(VersionReplyReaderTest, AbsentKeysAndRefusedAddresses) {
    VersionRequestInfo empty = VersionReplyReader::Read(R"({"data": null})", false);
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.data, VersionInfo{});

    struct Case {
        const char* url;
        bool https;
        bool withHttp;
    };
    const Case cases[] = {
        {"https://store.example.com/app?id=1", true, true},
        {"HTTPS://cdn.example.com/a.apk", true, true},
        {"http://cdn.example.com/a.apk", false, true},
        {"ftp://cdn.example.com/a.apk", false, false},
        {"javascript:alert(1)", false, false},
        {"https://", false, false},
        {"https:///path", false, false},
        {"https://user@/x", false, false},
        {"https://cdn.example.com/a b.apk", false, false},
        {"https://cdn.example.com/\x01", false, false},
        {"//cdn.example.com/a.apk", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionReplyReader::IsAcceptedUrl(c.url, false), c.https) << c.url;
        EXPECT_EQ(VersionReplyReader::IsAcceptedUrl(c.url, true), c.withHttp) << c.url;
    }
    EXPECT_FALSE(VersionReplyReader::IsAcceptedUrl("https://a.example/" + std::string(VersionReplyReader::kMaxUrlLength, 'x'), false));

    testing_support::LogCapture log;
    VersionRequestInfo reply = VersionReplyReader::Read(
        R"({"code": 1, "data": {"store_url": "http://store.example.com", "package_url": "file:///etc/passwd",
            "server_notice": "https://status.example.com", "ip": "198.51.100.7"}})",
        false);
    EXPECT_EQ(reply.code, 1) << "a refused address does not refuse the reply";
    EXPECT_EQ(reply.data.store_url, "");
    EXPECT_EQ(reply.data.package_url, "");
    EXPECT_EQ(reply.data.server_notice, "https://status.example.com");
    EXPECT_EQ(reply.data.ip, "198.51.100.7");
    EXPECT_TRUE(log.Contains("'package_url' is not an accepted address"));
    EXPECT_EQ(VersionReplyReader::Read(R"({"code": 1, "data": {"store_url": "http://store.example.com"}})", true).data.store_url,
              "http://store.example.com");
}

TEST(VersionRequestTextTest, PercentEncodingOfQueryValues) {
    EXPECT_EQ(VersionRequestText::PercentEncode("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(VersionRequestText::PercentEncode("Pixel 7 Pro"), "Pixel%207%20Pro");
    EXPECT_EQ(VersionRequestText::PercentEncode("a&b=c?d/e+f%"), "a%26b%3Dc%3Fd%2Fe%2Bf%25");
    EXPECT_EQ(VersionRequestText::PercentEncode("\xE5\xB0\x8F\xE7\xB1\xB3 12"), "%E5%B0%8F%E7%B1%B3%2012");
    EXPECT_EQ(VersionRequestText::PercentEncode(std::string("a\0b", 3)), "a%00b");
}

// A locale whose decimal point is a comma, as on many phones.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(VersionRequestTextTest, TimestampUsesAPointWhateverTheLocale) {
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string text = VersionRequestText::FormatTimestamp(63871234567.125);
    const std::string now = VersionRequestText::FormatTimestamp(VersionRequestText::LocalTimestamp());
    std::locale::global(previous);
    EXPECT_EQ(text, "63871234567.125");
    EXPECT_EQ(now.find(','), std::string::npos);
    EXPECT_EQ(now.find('e'), std::string::npos) << "no exponent form for today's value";
    EXPECT_EQ(VersionRequestText::FormatTimestamp(63871234567.123456789), "63871234567.1235") << "15 significant digits";
}

TEST(DisplayTextTest, ServerTextIsShownWithoutMarkupAndCapped) {
    const std::string zwsp = "\xE2\x80\x8B";
    EXPECT_EQ(DisplayText::Escape("closed <b>now</b>"), "closed <" + zwsp + "b>now<" + zwsp + "/b>");
    EXPECT_EQ(DisplayText::Escape("a\tb\r\nc\x7F"), "a b \nc ");
    EXPECT_EQ(DisplayText::Escape("bad \xFF byte"), "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(DisplayText::Escape("\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8", 2), "\xE6\x9C\x8D\xE5\x8A\xA1...")
        << "cut at a character, not a byte";
    EXPECT_EQ(DisplayText::Escape(std::string(1000, 'x')).size(), DisplayText::kMaxMessageChars + 3);
    EXPECT_EQ(DisplayText::Escape("{0} stays"), "{0} stays");
}

}  // namespace
}  // namespace CV
