/*
 * Runs the smart formatter over format strings and compares both the text and whether a warning
 * was logged. A placeholder finds its value among the arguments, inside a dictionary, in the local
 * variables or in a named group, and may then pass it to a named formatter. The general rule
 * checked is that a placeholder which cannot be resolved stays in the output as written and is
 * logged. Two small extensions stand in for real formatters, and separate tests cover text that
 * does not parse and the nesting limit.
 */
#include <gtest/gtest.h>

#include "engine/localization/SmartFormatter.h"
#include "support/LogCapture.h"

namespace {

using namespace engine::localization;

// Writes "options|value|format" so a case shows what the formatter was handed.
class EchoFormatter final : public IFormatterExtension {
public:
    std::vector<std::string> Names() const override { return {"echo"}; }
    bool TryEvaluateFormat(FormattingInfo& info) override {
        info.Write(std::string(info.formatterOptions) + "|" + info.currentValue.ToText() + "|" + std::string(info.format));
        return true;
    }
};

// Declines whatever it is given, which shows what happens when a formatter is found by name but
// produces nothing.
class Refuser final : public IFormatterExtension {
public:
    std::vector<std::string> Names() const override { return {"never"}; }
    bool TryEvaluateFormat(FormattingInfo&) override { return false; }
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Case {
    const char* name;
    const char* format;
    std::vector<FormatValue> args;
    const char* expected;
    bool warns;
};

// Variables come from two places: those in the group need its name in front, as in
// {global.player}, while the locals passed to Format are found by bare name, as in {count}.
class SmartFormatterTest : public ::testing::TestWithParam<Case> {
protected:
    SmartFormatterTest() {
        m_Formatter.AddExtension(std::make_shared<EchoFormatter>());
        m_Formatter.AddExtension(std::make_shared<Refuser>());
        auto global = std::make_shared<VariablesGroup>();
        global->Add("player", std::make_shared<StringVariable>("Cy"));
        m_Formatter.AddGroup("global", global);
        m_Locals.Add("count", std::make_shared<StringVariable>("3"));
    }
    SmartFormatter m_Formatter;
    VariablesGroup m_Locals;
    testing_support::LogCapture m_Log;
};

FormatDictionary User() { return {{"name", FormatValue("Bo")}, {"age", FormatValue(7)}}; }

TEST_P(SmartFormatterTest, Writes) {
    const Case& c = GetParam();
    EXPECT_EQ(m_Formatter.Format(c.format, c.args, &m_Locals), c.expected);
    // Checked in both directions, so a case that should succeed must also stay silent.
    EXPECT_EQ(m_Log.Contains("Smart format"), c.warns) << m_Log.Contains("Smart format");
}

// Parentheses decide between text and call. In {0:plain} no formatter has that name, so "plain" is
// format text, which a string ignores, and the result is "v". {0:nope()} can only be a call, so it
// fails and is kept as written. A failure spoils just its own placeholder: "{0} {3}" with one
// argument gives "v {3}". The huge index does not fit an integer and must count as missing, not
// wrap round to a valid one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmartFormatterTest,
    ::testing::Values(
        Case{"Positional", "{0} of {1}", {FormatValue(3), FormatValue("five")}, "3 of five", false},
        Case{"Values", "{0} {1} {2} {3}|", {FormatValue(true), FormatValue(2.5), FormatValue(-4), FormatValue()}, "True 2.5 -4 |", false},
        Case{"NamedFromDictionary", "Hi {name}", {FormatValue(User())}, "Hi Bo", false},
        Case{"DottedPath", "{0.user.name}", {FormatValue(FormatDictionary{{"user", FormatValue(User())}})}, "Bo", false},
        Case{"NestedScope", "{0:{name} ({age})}", {FormatValue(User())}, "Bo (7)", false},
        Case{"DictionaryPath", "{user.age}", {FormatValue(FormatDictionary{{"user", FormatValue(User())}})}, "7", false},
        Case{"LocalVariable", "{count} left", {}, "3 left", false},
        Case{"GlobalVariable", "Hello {global.player}", {}, "Hello Cy", false},
        Case{"MissingGlobal", "Hello {global.nobody}", {}, "Hello {global.nobody}", true},
        Case{"Escapes", "\\{0\\} \\\\ {0}", {FormatValue("x")}, "{0} \\ x", false},
        Case{"FormatterWithOptions", "{0:echo(opt):fmt}", {FormatValue("v")}, "opt|v|fmt", false},
        Case{"FormatterNameAlone", "{0:echo}", {FormatValue("v")}, "|v|", false},
        Case{"FormatterEmptyOptions", "{0:echo()}", {FormatValue("v")}, "|v|", false},
        Case{"UnknownNameIsFormatText", "{0:plain}", {FormatValue("v")}, "v", false},
        Case{"UnknownFormatterCall", "{0:nope()}", {FormatValue("v")}, "{0:nope()}", true},
        Case{"FormatterRefuses", "a{0:never()}b", {FormatValue("v")}, "a{0:never()}b", true},
        Case{"MissingArgument", "{0} {3}", {FormatValue("v")}, "v {3}", true},
        Case{"HugeIndex", "{99999999999999999999}", {FormatValue("v")}, "{99999999999999999999}", true},
        Case{"CurrentValue", "{}", {FormatValue("me")}, "me", false},
        Case{"Unclosed", "oops {0", {FormatValue("v")}, "oops {0", true},
        Case{"LoneCloseBrace", "a } b", {}, "a } b", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SmartFormatterErrors, TextThatDoesNotParseIsLoggedAndKept) {
    testing_support::LogCapture log;
    SmartFormatter formatter;
    // The outer brace is never closed. The whole text comes back, with no part of it formatted.
    EXPECT_EQ(formatter.Format("{a{b}", {}), "{a{b}");
    EXPECT_TRUE(log.Contains("does not parse"));
}

// Parsing, evaluating and freeing a placeholder recurse once per level of nesting.
TEST(SmartFormatterErrors, NestingIsBoundedAndDeeperTextIsKept) {
    // nested(2) builds {0:{0:x}}.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "{0:";
        return text + "x" + std::string(levels, '}');
    };
    testing_support::LogCapture log;
    SmartFormatter formatter;
    // Exactly at the limit the text must still parse. The result itself is not compared.
    formatter.Format(nested(SmartFormatter::kMaxNesting), {FormatValue(1)});
    EXPECT_FALSE(log.Contains("does not parse"));
    // One level over the limit shows where it lies. The 100000 levels show that parsing stops
    // there, as recursion that deep could exhaust the stack.
    for (int levels : {SmartFormatter::kMaxNesting + 1, 100000}) {
        std::string text = nested(levels);
        EXPECT_EQ(formatter.Format(text, {FormatValue(1)}), text);
    }
    EXPECT_TRUE(log.Contains("placeholders nested deeper than 64"));
}

}  // namespace
