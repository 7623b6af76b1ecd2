/*
 * Pins down the JSON codec through Lua chunks that use the global json set up by the fixture. Each
 * test hands its chunk to Run and expects an empty string, so a failed Lua assert shows up as the
 * error text in the test report. Successful conversions are checked by comparing text or by a deep
 * comparison after a round trip. Failing calls are listed in a table and turned into one generated
 * chunk per row, which also checks that the codec still works after the error.
 */
#include <string>
#include <vector>

#include "LuaFixture.h"

namespace engine::luamodules::test {
namespace {

using JsonModule = LuaFixture;

TEST_F(JsonModule, RoundTripsNestedTables) {
    // The helper same compares math.type as well as value, so level must come back as an integer
    // and ratio as a float. The sorted, indented form has to decode to the same table as the
    // compact one.
    EXPECT_EQ(Run(R"lua(
        local value = {
            name = "Kestrel", level = 12, ratio = 0.25, active = true, hidden = false,
            tags = {"a", "b", "c"},
            stats = {hp = 100, mp = {1, 2.5, {deep = "yes"}}},
            ["key with spaces"] = "ok",
        }
        local text = json.encode(value)
        same(json.decode(text), value)
        same(json.decode(json.encode(value, {pretty = true, sort_keys = true})), value)
    )lua"), "");
}

TEST_F(JsonModule, NullSentinelStandsForJsonNull) {
    // A Lua nil inside a list would leave a hole and make its length unreliable. The sentinel
    // fills the slot, which is why #list is 3 for [1,null,3] and why a null field can still be
    // seen in a decoded object.
    EXPECT_EQ(Run(R"lua(
        assert(type(json.null) == "userdata")
        local list = json.decode("[1,null,3]")
        assert(#list == 3 and list[2] == json.null)
        assert(json.decode('{"a":null}').a == json.null)
        assert(json.decode("null") == json.null)
        assert(json.encode(json.null) == "null")
        assert(json.encode({a = json.null}) == '{"a":null}')
        assert(json.encode({1, json.null, 3}) == "[1,null,3]")
        assert(json.encode(nil) == "null")
    )lua"), "");
}

TEST_F(JsonModule, EmptyTableIsAnObjectUnlessMarked) {
    // An empty Lua table does not say whether it is a list or a map, so the kind is carried by the
    // __jsontype entry of a metatable. Without that mark on decoded containers, [] would be
    // written back as {}.
    EXPECT_EQ(Run(R"lua(
        assert(json.encode({}) == "{}")
        assert(json.encode(json.array()) == "[]")
        assert(json.encode(json.array({})) == "[]")
        assert(json.encode(json.object()) == "{}")
        assert(json.encode({list = json.array()}) == '{"list":[]}')
        assert(json.encode(setmetatable({}, {__jsontype = "array"})) == "[]")
        -- a marked object keeps its kind when it holds array keys
        assert(json.encode(json.object({"x"}), {sort_keys = true}) == '{"1":"x"}')
        -- decoding keeps the kind of empty containers
        assert(json.encode(json.decode("[]")) == "[]")
        assert(json.encode(json.decode("{}")) == "{}")
        assert(json.encode(json.decode('{"a":[],"b":{}}'), {sort_keys = true}) == '{"a":[],"b":{}}')
        -- a marked array that is filled later is still an array
        local grown = json.decode("[]")
        grown[1] = 5
        assert(json.encode(grown) == "[5]")
        -- the marker helpers return the table they marked
        local t = {}
        assert(json.array(t) == t)
    )lua"), "");
}

TEST_F(JsonModule, MarkerRefusesTablesWithTheirOwnMetatable) {
    // Marking sets a metatable, so a table that already has an unrelated one is refused rather
    // than losing its behaviour. A metatable set by the other marker is no obstacle: the array t
    // becomes an object and encodes as {}.
    EXPECT_EQ(Run(R"lua(
        local instance = setmetatable({}, {__index = {}})
        contains(fails(json.array, instance), "already has a metatable")
        contains(fails(json.object, 5), "bad argument")
        -- a marker may be swapped for the other one
        local t = json.array()
        json.object(t)
        assert(json.encode(t) == "{}")
    )lua"), "");
}

TEST_F(JsonModule, IntegersStayIntegersAndFloatsRoundTrip) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an exact result proves that
    // integers do not pass through one. 18446744073709551615 is 2^64 - 1, too large for Lua's
    // signed 64-bit integer, and becomes a float. A fraction or an exponent makes a float even
    // when the value is whole, as 1e2 shows, and encoding writes 1.0 rather than 1 so that the
    // subtype survives.
    EXPECT_EQ(Run(R"lua(
        local v = json.decode("[1, 1.0, -0.5, 9007199254740993, 1e2, -7, 18446744073709551615]")
        assert(math.type(v[1]) == "integer" and v[1] == 1)
        assert(math.type(v[2]) == "float" and v[2] == 1.0)
        assert(v[3] == -0.5)
        assert(math.type(v[4]) == "integer" and v[4] == 9007199254740993)
        assert(math.type(v[5]) == "float" and v[5] == 100.0)
        assert(math.type(v[6]) == "integer" and v[6] == -7)
        assert(math.type(v[7]) == "float")  -- beyond the integer range
        assert(json.encode(1) == "1")
        assert(json.encode(1.0) == "1.0")
        assert(json.encode(0.1) == "0.1")
        assert(json.encode(math.maxinteger) == "9223372036854775807")
        for _, x in ipairs({1/3, 1e300, -2.5e-300, 123456.789, math.maxinteger, math.mininteger, 0.1 + 0.2}) do
            local back = json.decode(json.encode(x))
            assert(back == x and math.type(back) == math.type(x), tostring(x))
        end
    )lua"), "");
}

TEST_F(JsonModule, NumbersReadExactlyAsTheirText) {
    // Plain equality cannot tell -0.0 from 0.0, so the sign is checked by division: 1 / -0.0 is
    // negative infinity. 9007199254740993.0 lies halfway between two doubles and rounds to
    // 9007199254740992, while 1e-400 underflows to zero instead of failing. The integer range ends
    // unevenly: -9223372036854775808 still fits, but its positive counterpart is one too large and
    // turns into a float.
    EXPECT_EQ(Run(R"lua(
        -- zeros with large exponents or many digits, which once read as garbage
        for _, text in ipairs({"0e99", "0e199", "0.0000000000000000000000000", "-0.0", "0E-400", "0.0e0"}) do
            local v = json.decode(text)
            assert(math.type(v) == "float" and v == 0, text .. " gave " .. tostring(v))
        end
        assert(1 / json.decode("-0.0") < 0)
        -- the nearest double, as Lua's own reader gives it
        for _, text in ipairs({"0.1", "2.2250738585072011e-308", "4.9e-324", "1.7976931348623157e308",
                               "123456789012345678901234567890", "9007199254740993.0", "1e-400"}) do
            local v = json.decode(text)
            assert(v == tonumber(text), text .. " gave " .. tostring(v))
        end
        assert(math.type(json.decode("-9223372036854775808")) == "integer")
        assert(math.type(json.decode("9223372036854775808")) == "float")
        same(json.decode("[0e99, {\"a\": 0.0000000000000000000000000}]"), {0.0, {a = 0.0}})
    )lua"), "");
}

TEST_F(JsonModule, UnicodeEscapesAndStrings) {
    EXPECT_EQ(Run(R"lua(
        assert(json.decode('"\\u00e9"') == "\u{e9}")
        assert(json.decode('"\\ud83d\\ude00"') == "\u{1F600}")
        assert(json.decode('"a\\u0000b"') == "a\0b")
        assert(json.decode('"tab\\t\\"q\\" \\\\ \\/"') == 'tab\t"q" \\ /')
        assert(json.encode("\u{e9}\u{1F600}") == '"\u{e9}\u{1F600}"')
        assert(json.encode("a\0b") == '"a\\u0000b"')
        assert(json.encode("line\nbreak") == '"line\\nbreak"')
        local key = {["k\0ey"] = 1}
        same(json.decode(json.encode(key)), key)
    )lua"), "");
}

TEST_F(JsonModule, OptionsShapeTheText) {
    // Lua does not define the order in which a table is traversed, so texts with several keys are
    // compared only with sort_keys on. Keys 1 and 3 leave a gap, which makes the table an object
    // with string keys. The shared table shows that cycle detection has to look at the tables
    // currently open, not at all tables met so far.
    EXPECT_EQ(Run(R"lua(
        local value = {c = 3, a = 1, b = {2}}
        assert(json.encode(value, {sort_keys = true}) == '{"a":1,"b":[2],"c":3}')
        local pretty = json.encode(value, {pretty = true, sort_keys = true})
        assert(pretty == '{\n  "a": 1,\n  "b": [\n    2\n  ],\n  "c": 3\n}', pretty)
        assert(json.encode({[1] = "a", [3] = "c"}, {sort_keys = true}) == '{"1":"a","3":"c"}')
        -- a table reached twice without a cycle is fine
        local shared = {1}
        assert(json.encode({shared, shared}) == "[[1],[1]]")
    )lua"), "");
}

TEST_F(JsonModule, DepthLimitIsTwoHundredLevels) {
    // The innermost [] counts as a level, so 200 brackets pass and 201 fail. On the encoding side
    // t is the first level and the loop adds 200 more, which gives 201.
    EXPECT_EQ(Run(R"lua(
        local deepest = string.rep("[", 200) .. string.rep("]", 200)
        assert(json.encode(json.decode(deepest)) == deepest)
        contains(fails(json.decode, string.rep("[", 201) .. string.rep("]", 201)), "nesting deeper than 200")
        local t = {}
        local inner = t
        for i = 1, 200 do inner[1] = {}; inner = inner[1] end
        contains(fails(json.encode, t), "nesting deeper than 200")
    )lua"), "");
}

// One failing call. The call text is pasted into a chunk as Lua source, so it must be a single
// expression.
struct ErrorCase {
    const char* name;
    const char* call;      // Lua expression that must fail
    const char* expected;  // part of the message
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class JsonErrors : public LuaFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(JsonErrors, FailWithAClearMessage) {
    const ErrorCase& c = GetParam();
    // The expression sits inside a function so that its error is raised under the pcall in fails.
    // The long brackets [==[ ]==] let the expected text hold quotes and square brackets, such as
    // $[1][1], without escaping.
    std::string code = std::string("local message = fails(function() return ") + c.call + " end)\n"
                       "contains(message, [==[" + c.expected + "]==])\n"
                       "assert(json.encode({1}) == '[1]')  -- the module still works\n";
    EXPECT_EQ(Run(code), "") << c.call;
}

const ErrorCase kErrorCases[] = {
    {"Truncated", R"(json.decode('{"a": [1, 2'))", "rapidjson.decode: "},
    {"TruncatedString", R"(json.decode('"abc'))", "Missing a closing quotation mark"},
    {"TrailingGarbage", R"(json.decode('[1, 2] x'))", "must not be followed by other values"},
    {"ZeroByteHidesGarbage", R"(json.decode('[1]\0[2]'))", "zero byte at offset 3"},
    {"Empty", R"(json.decode(''))", "document is empty"},
    {"DepthBomb", R"(json.decode(string.rep('[', 100000) .. string.rep(']', 100000)))", "nesting deeper than 200"},
    {"UnclosedDepthBomb", R"(json.decode(string.rep('{"a":', 100000)))", "rapidjson.decode: "},
    {"InvalidUtf8", R"(json.decode('"\xff\xfe"'))", "Invalid encoding in string"},
    {"OverlongUtf8", R"(json.decode('"\xc0\xaf"'))", "Invalid encoding in string"},
    {"Utf8CutAtTheEnd", R"(json.decode('"' .. string.rep("a", 100) .. "\xf0"))", "Invalid encoding in string"},
    {"LoneSurrogate", R"(json.decode('"\\ud800"'))", "surrogate"},
    {"LoneLowSurrogate", R"(json.decode('"x\\ude00"'))", "string holds a lone surrogate escape"},
    {"LoneLowSurrogateKey", R"(json.decode('{"\\udc00":1}'))", "string holds a lone surrogate escape"},
    {"HugeNumber", R"(json.decode('1e400'))", "Number too big"},
    {"NanLiteral", R"(json.decode('NaN'))", "Invalid value"},
    {"DecodeNonString", R"(json.decode({}))", "bad argument #1"},
    {"CyclicTable", R"((function() local t = {}; t.self = t; return json.encode(t) end)())", "cyclic table at $.self"},
    {"CyclicArray", R"((function() local t = {}; t[1] = {t}; return json.encode(t) end)())", "cyclic table at $[1][1]"},
    {"NaN", R"(json.encode({x = 0/0}))", "cannot encode NaN or infinity at $.x"},
    {"Infinity", R"(json.encode({math.huge}))", "cannot encode NaN or infinity at $[1]"},
    {"Function", R"(json.encode({a = {b = {1, print}}}))", "cannot encode a function at $.a.b[2]"},
    {"InvalidUtf8Value", R"(json.encode({"\xff"}))", "string is not valid UTF-8 at $[1]"},
    {"InvalidUtf8Key", R"(json.encode({["\xff"] = 1}))", "key is not valid UTF-8"},
    {"FloatKey", R"(json.encode({[1.5] = 1}))", "cannot encode a table key of type number"},
    {"BooleanKey", R"(json.encode({[true] = 1}))", "cannot encode a table key of type boolean"},
    {"ClashingKeys", R"(json.encode({[1] = 1, ["1"] = 2}))", "both give the key \"1\""},
    {"ArrayWithNames", R"(json.encode(json.array({x = 1})))", "marked as array has keys other than 1..n"},
    {"BadMarker", R"(json.encode(setmetatable({}, {__jsontype = "list"})))", "__jsontype must be"},
    {"BadOptionType", R"(json.encode({}, {pretty = "yes"}))", "option 'pretty' must be a boolean"},
    {"UnknownOption", R"(json.encode({}, {indent = 2}))", "unknown option indent"},
    {"OptionsNotATable", R"(json.encode({}, 5))", "bad argument #2"},
    {"NothingToEncode", R"(json.encode())", "bad argument #1"},
};

// The name becomes part of the test name, so it has to be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, JsonErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::luamodules::test
