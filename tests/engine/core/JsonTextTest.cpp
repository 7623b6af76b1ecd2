/*
 * Checks a JSON reader that limits nesting depth and a peek that finds one top-level string
 * without reading the whole document. ParseJson either throws or, given an error string, returns a
 * discarded value and fills the string. The depth limit is a global setting, so a test that
 * changes it must put it back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonText.h"

namespace {

using engine::JsonLimits;
using engine::ParseJson;

// Nested(2) gives [[]].
std::string Nested(int levels, char open = '[', char close = ']') {
    return std::string(levels, open) + std::string(levels, close);
}

TEST(JsonText, AcceptsNestingUpToTheLimitAndRefusesDeeper) {
    std::string error;
    auto deepest = ParseJson(Nested(JsonLimits::kDefaultMaxDepth), error);
    EXPECT_FALSE(deepest.is_discarded()) << error;
    EXPECT_EQ(deepest.dump(), Nested(JsonLimits::kDefaultMaxDepth));

    // The object around the arrays makes 129 levels, one past the limit.
    auto deeper = ParseJson("{\"a\":" + Nested(JsonLimits::kDefaultMaxDepth) + "}", error);
    EXPECT_TRUE(deeper.is_discarded());
    EXPECT_EQ(error, "JSON nested deeper than 128 levels");
}

TEST(JsonText, RefusesANestingBombWithoutRecursing) {
    // Far deeper than any stack would hold if the tree were built, dumped or compared.
    std::string objects;
    for (int i = 0; i < 200'000; ++i) objects += "{\"a\":";
    // The objects are not even closed: the depth must be refused before the missing end is
    // noticed.
    for (const std::string& text : {Nested(1'000'000), objects}) {
        EXPECT_THROW(ParseJson(text), engine::JsonTooDeep);
        EXPECT_THROW(ParseJson<nlohmann::ordered_json>(text), engine::JsonTooDeep);
    }
}

TEST(JsonText, KeepsTheParsersOwnErrorsAndTheLimitIsASetting) {
    EXPECT_THROW(ParseJson("{\"a\": "), nlohmann::json::parse_error);
    std::string error;
    EXPECT_TRUE(ParseJson("[1] x", error).is_discarded());
    EXPECT_NE(error.find("parse_error"), std::string::npos) << error;

    JsonLimits::SetMaxDepth(2);
    EXPECT_NO_THROW(ParseJson("[[1]]"));
    EXPECT_THROW(ParseJson("[[[1]]]"), engine::JsonTooDeep);
    // Left at 2, the limit would carry over into later tests in the same process.
    JsonLimits::SetMaxDepth(JsonLimits::kDefaultMaxDepth);
    EXPECT_NO_THROW(ParseJson("[[[1]]]"));
}

TEST(JsonText, PeeksATopLevelStringWithoutReadingFurther) {
    struct Case {
        std::string text;
        std::optional<std::string> type;
    };
    const std::vector<Case> cases = {
        {R"({"$type": "A.B", "rest": [1, 2]})", "A.B"},
        // Read only up to the member: a broken tail does not matter.
        {R"({"$type": "A.B", "rest": [1, )", "A.B"},
        {R"({"a": {"$type": "inner"}, "b": [{"$type": "x"}], "$type": "outer"})", "outer"},
        {R"({"$type": 5})", std::nullopt},
        {R"({"$type": {"x": "y"}})", std::nullopt},
        {R"({"a": 1})", std::nullopt},
        {R"([{"$type": "A"}])", std::nullopt},
        {R"({"a": [1, )", std::nullopt},
        {"", std::nullopt},
        {"{\"a\":" + Nested(100000) + ", \"$type\": \"deep\"}", "deep"},
    };
    // The last case is far deeper than ParseJson allows by default and still yields its type; the
    // message shows 60 characters so that it stays readable.
    for (const auto& c : cases) EXPECT_EQ(engine::PeekTopLevelString(c.text, "$type"), c.type) << c.text.substr(0, 60);
}

}  // namespace
