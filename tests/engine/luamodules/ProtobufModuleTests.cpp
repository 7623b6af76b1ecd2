/*
 * Covers the protobuf codec as Lua sees it: loading serialized descriptor sets into a pool, then
 * encoding and decoding tables by message name. One group of tests starts with the game schemas
 * already loaded, another starts with an empty pool and loads sets itself. Binary input is passed
 * in as Lua globals, and the checks run as Lua chunks whose error text must be empty. Failing
 * encodes come from a table that pairs a Lua constructor with the expected part of the message.
 */
#include <google/protobuf/descriptor.pb.h>

#include <string>

#include "LuaFixture.h"
#include "TestSchemas.h"

namespace engine::luamodules::test {
namespace {

// A state whose pool holds the game schemas.
class ProtobufModule : public LuaFixture {
protected:
    // Each test has its own Lua state, so the schemas are loaded anew and nothing a test loads
    // reaches the next one. The ASSERT keeps the test body from running against an empty pool.
    void SetUp() override {
        SetGlobal("schemas", GameSchemas().SerializeAsString());
        ASSERT_EQ(Run("assert(pb.load(schemas) == true)"), "");
    }
};

TEST_F(ProtobufModule, RoundTripsEveryKindOfField) {
    // The values sit at the edges of what a field must carry: the largest 64-bit integer, the
    // largest unsigned 32-bit one, a negative map key and bytes with zeros inside. The fractions
    // 0.125 and 1.5 are exact in binary, so they compare equal even after storage in single
    // precision. The blob is a, 0, b, 0 and 255, hence the length of 5.
    EXPECT_EQ(Run(R"lua(
        local player = {
            id = -42, gold = math.maxinteger, level = 4294967295, ratio = 0.125, speed = 1.5,
            active = true, name = "Kestrel \u{e9}", blob = "a\0b\0\255",
            color = "GREEN", main_item = {name = "sword", count = 1},
            items = {{name = "potion", count = 3}, {name = "key"}},
            scores = {10, -20, 30},
            stats = {hp = 100, mp = 7},
            slots = {[1] = {name = "helm"}, [-5] = {count = 2}},
            title = "champion",
            big = -1, delta = -5,
            history = {"RED", "COLOR_NONE", "GREEN"},
        }
        local bytes = pb.encode("game.Player", player)
        assert(type(bytes) == "string")
        local back = pb.decode("game.Player", bytes)
        same(back, player)
        assert(math.type(back.gold) == "integer" and math.type(back.ratio) == "float")
        assert(#back.blob == 5)
    )lua"), "");
}

TEST_F(ProtobufModule, WritesStandardWireBytes) {
    // A tag byte is the field number times 8 plus the wire type. 10 is field 1 with a length, 16
    // is field 2 as a varint, and 98 is field 12 with a length. The count 150 is 22 + 1 * 128, so
    // it takes two bytes: 22 with the continuation bit, which is again 150, and then 1. The decode
    // call gives the two fields in reverse order, because a reader must accept any order.
    EXPECT_EQ(Run(R"lua(
        assert(pb.encode("game.Item", {name = "a", count = 150}) == "\10\1a\16\150\1")
        same(pb.decode("game.Item", "\16\150\1\10\1a"), {name = "a", count = 150})
        -- packed repeated int32, the proto3 default
        assert(pb.encode("game.Player", {scores = {1, 2}}) == "\98\2\1\2")
        -- a leading dot names the same type
        same(pb.decode(".game.Item", "\10\1z"), {name = "z"})
    )lua"), "");
}

TEST_F(ProtobufModule, DefaultsAreOmittedUnlessPresent) {
    // An absent field gives no key in the decoded table, which next(...) == nil confirms. Lua code
    // therefore sees nil, not 0 or an empty string, for a proto3 scalar left at its default.
    // Fields that track presence behave differently: coins = 0 comes back because it also records
    // which oneof member was chosen.
    EXPECT_EQ(Run(R"lua(
        -- proto3 scalars at their default are not on the wire
        local bytes = pb.encode("game.Player", {id = 0, name = "", active = false, color = "COLOR_NONE", scores = {}})
        assert(bytes == "")
        assert(next(pb.decode("game.Player", bytes)) == nil)
        -- an empty sub-message is present
        same(pb.decode("game.Player", pb.encode("game.Player", {main_item = {}})), {main_item = {}})
        -- a oneof member at its default is present
        same(pb.decode("game.Player", pb.encode("game.Player", {coins = 0})), {coins = 0})
        -- proto2 fields have presence: an explicit default comes back, a missing one does not
        same(pb.decode("legacy.Config", pb.encode("legacy.Config", {version = 1, limit = 10})), {version = 1, limit = 10})
    )lua"), "");
}

TEST_F(ProtobufModule, EnumsTakeNamesOrNumbers) {
    // Decoding prefers the name, so color = 2 returns as "GREEN", and falls back to the number
    // when no name exists. 1 << 40 does not fit a 32-bit enum number and must give nil rather than
    // be cut down to some valid value. An unknown enum type is an error, while an unknown name or
    // number within a known type is just nil.
    EXPECT_EQ(Run(R"lua(
        same(pb.decode("game.Player", pb.encode("game.Player", {color = 2})), {color = "GREEN"})
        -- proto3 enums are open: an unnamed number travels as a number
        same(pb.decode("game.Player", pb.encode("game.Player", {color = 7, history = {1, 9}})),
             {color = 7, history = {"RED", 9}})
        assert(pb.enum_value("game.Color", "GREEN") == 2)
        assert(pb.enum_value("game.Color", "PURPLE") == nil)
        assert(pb.enum_name("game.Color", 1) == "RED")
        assert(pb.enum_name("game.Color", 99) == nil)
        assert(pb.enum_name("game.Color", 1 << 40) == nil)
        contains(fails(pb.enum_value, "game.Shade", "RED"), "unknown enum type 'game.Shade'")
        assert(pb.exists("game.Player") and pb.exists("legacy.Config"))
        assert(not pb.exists("game.Nope") and not pb.exists("game.Color"))
    )lua"), "");
}

TEST_F(ProtobufModule, NestingLimitHoldsBothWays) {
    // The root counts as level 1, so chain(100) is exactly at the limit and chain(101) is one past
    // it. The encoder has no separate check for the cyclic table; it runs into the same limit,
    // hence the hint in the message. The byte string is built from the inside out: each pass puts
    // tag 10 and the current length in front, giving 10 0, then 10 2 10 0, and so on. Lengths are
    // written as varints, seven bits per byte with 128 added while more follow.
    EXPECT_EQ(Run(R"lua(
        local function chain(levels)
            local root = {value = 1}
            local node = root
            for i = 2, levels do node.child = {value = i}; node = node.child end
            return root
        end
        -- the deepest message that encodes also decodes
        local deepest = chain(100)
        same(pb.decode("game.Node", pb.encode("game.Node", deepest)), deepest)
        contains(fails(pb.encode, "game.Node", chain(101)), "nesting deeper than 100")
        local cyclic = {}
        cyclic.child = cyclic
        contains(fails(pb.encode, "game.Node", cyclic), "nesting deeper than 100 levels (a cyclic table?)")
        -- hand-made bytes nested far deeper than any table
        local bytes = ""
        for i = 1, 2000 do
            local n, varint = #bytes, ""
            repeat
                local low = n % 128
                n = n // 128
                varint = varint .. string.char(n > 0 and low + 128 or low)
            until n == 0
            bytes = "\10" .. varint .. bytes
        end
        contains(fails(pb.decode, "game.Node", bytes), "game.Node: bytes are truncated or corrupt")
    )lua"), "");
}

TEST_F(ProtobufModule, DecodeRefusesBrokenBytes) {
    // The name takes a tag, a length and 7 letters, 9 bytes in all. The item adds a tag, a length
    // and 8 bytes of its own. A cut after byte 9 leaves a complete shorter message, which is why
    // it decodes without an error. Four bytes of 255 are a varint that never ends. An empty input
    // is a valid game.Item but not a valid legacy.Config, whose required version is missing.
    EXPECT_EQ(Run(R"lua(
        local good = pb.encode("game.Player", {name = "Kestrel", items = {{name = "potion"}}})
        -- 9 bytes of name, then 10 of items: every cut but the one between them breaks a field
        assert(#good == 19)
        for cut = 1, #good - 1 do
            if cut ~= 9 then
                contains(fails(pb.decode, "game.Player", good:sub(1, cut)), "bytes are truncated or corrupt")
            end
        end
        same(pb.decode("game.Player", good:sub(1, 9)), {name = "Kestrel"})
        contains(fails(pb.decode, "game.Player", "\255\255\255\255"), "truncated or corrupt")
        contains(fails(pb.decode, "game.Item", "\10\2\255\254"), "truncated or corrupt")  -- not UTF-8
        contains(fails(pb.decode, "legacy.Config", ""), "required fields not set: version")
        contains(fails(pb.decode, "game.Nope", ""), "protobuf.c.decode: unknown message type 'game.Nope'")
        contains(fails(pb.decode, "game.Item", 5), "bad argument #2")
        -- the pool still works afterwards
        same(pb.decode("game.Item", good:sub(1, 0)), {})
    )lua"), "");
}

// One table that must not encode. The table member is Lua source and is pasted in as it stands,
// while type goes between single quotes.
struct EncodeErrorCase {
    const char* name;
    const char* type;
    const char* table;     // Lua constructor
    const char* expected;  // part of the message
};

void PrintTo(const EncodeErrorCase& c, std::ostream* out) { *out << c.name; }

// Inherits the loaded schemas through ProtobufModule, so the cases fail on their tables and not on
// a missing type.
class ProtobufEncodeErrors : public ProtobufModule, public ::testing::WithParamInterface<EncodeErrorCase> {};

TEST_P(ProtobufEncodeErrors, NameTheField) {
    const EncodeErrorCase& c = GetParam();
    // The table is evaluated before fails is called, so only errors from pb.encode are caught; a
    // constructor with a syntax error makes the whole chunk fail instead. Long brackets let the
    // expected text contain quotes and indexes such as stats["hp"].
    std::string code = std::string("local message = fails(pb.encode, '") + c.type + "', " + c.table + ")\n" +
                       "contains(message, [==[" + c.expected + "]==])\n";
    EXPECT_EQ(Run(code), "") << c.table;
}

// Messages give the full path to the bad value, with list elements counted from 1 and map entries
// shown by key. 2^31 // 1 is the float 2147483648.0: it is whole, so it passes the integer check
// and then fails the range check, one past the signed 32-bit maximum. Strings are not converted to
// numbers, nor numbers to strings. The closed enum in legacy.Config refuses 5, although the open
// game.Color lets unnamed numbers through. The '\\xff' case leaves one backslash for Lua to
// resolve.
const EncodeErrorCase kEncodeErrors[] = {
    {"UnknownField", "game.Player", "{nmae = 'x'}", "protobuf.c.encode: game.Player: no field named 'nmae'"},
    {"UnknownNestedField", "game.Player", "{main_item = {cnt = 1}}", "game.Player.main_item: no field named 'cnt'"},
    {"NonStringKey", "game.Player", "{[1] = 2}", "game.Player: field names must be strings, got number"},
    {"StringForInteger", "game.Player", "{id = '5'}", "game.Player.id: expects an integer, got string"},
    {"FractionForInteger", "game.Player", "{id = 1.5}", "game.Player.id: expects an integer, got 1.5"},
    {"Int32Overflow", "game.Player", "{id = 2^31 // 1}", "game.Player.id: 2147483648 is out of range"},
    {"NegativeUnsigned", "game.Player", "{level = -1}", "game.Player.level: -1 is out of range"},
    {"FloatOverflow", "game.Player", "{speed = 1e300}", "game.Player.speed: "},
    {"NumberForString", "game.Player", "{name = 5}", "game.Player.name: expects a string, got number"},
    {"InvalidUtf8", "game.Player", "{name = '\\xff'}", "game.Player.name: expects valid UTF-8"},
    {"TableForBytes", "game.Player", "{blob = {}}", "game.Player.blob: expects a string of bytes, got table"},
    {"NumberForBool", "game.Player", "{active = 1}", "game.Player.active: expects a boolean, got number"},
    {"UnknownEnumName", "game.Player", "{color = 'PURPLE'}", "'PURPLE' is not a value of game.Color"},
    {"ClosedEnumNumber", "legacy.Config", "{version = 1, mode = 5}", "legacy.Config.mode: 5 is not a value of legacy.Mode"},
    {"BooleanForEnum", "game.Player", "{color = true}", "expects an enum name or number, got boolean"},
    {"NumberForMessage", "game.Player", "{main_item = 5}", "game.Player.main_item: expects a table, got number"},
    {"RepeatedElement", "game.Player", "{items = {{name = 'a'}, {name = 1}}}", "game.Player.items[2].name: expects a string"},
    {"RepeatedNotArray", "game.Player", "{items = {x = 1}}", "game.Player.items: expects an array"},
    {"RepeatedWithHoles", "game.Player", "{scores = {1, nil, 3}}", "game.Player.scores: expects an array"},
    {"RepeatedScalar", "game.Player", "{scores = 5}", "game.Player.scores: expects an array, got number"},
    {"MapValue", "game.Player", "{stats = {hp = 'x'}}", "game.Player.stats[\"hp\"]: expects an integer, got string"},
    {"MapKey", "game.Player", "{stats = {[1] = 2}}", "game.Player.stats[1]: expects a string, got number"},
    {"MapMessageValue", "game.Player", "{slots = {[3] = {bad = 1}}}", "game.Player.slots[3]: no field named 'bad'"},
    {"TwoOneofMembers", "game.Player", "{coins = 1, title = 'x'}", "but oneof 'reward' holds only one field"},
    {"MissingRequired", "legacy.Config", "{limit = 3}", "legacy.Config: required fields not set: version"},
    {"UnknownType", "game.Nope", "{}", "protobuf.c.encode: unknown message type 'game.Nope'"},
    {"NotATable", "game.Player", "'id=1'", "bad argument #2"},
};

// Test names are built from the name column, which must stay unique and free of punctuation and
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ProtobufEncodeErrors, ::testing::ValuesIn(kEncodeErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Loading, with a fresh pool per test.
using ProtobufLoad = LuaFixture;

// The order of loading matters here: player.proto imports common.proto, which the pool already
// holds from the earlier call. The third set lists player.proto ahead of its import and brings
// nothing new, so loading a file twice must not count as a conflict.
TEST_F(ProtobufLoad, ResolvesImportsAcrossSetsAndSkipsKnownFiles) {
    SetGlobal("common", SerializedFiles({"game/common.proto"}));
    SetGlobal("player", SerializedFiles({"game/player.proto"}));
    SetGlobal("both", SerializedFiles({"game/player.proto", "game/common.proto"}));
    EXPECT_EQ(Run(R"lua(
        assert(not pb.exists("game.Item"))
        assert(pb.load(common) == true)
        assert(pb.exists("game.Item") and not pb.exists("game.Player"))
        assert(pb.load(player) == true)   -- its import came with the first set
        assert(pb.load(both) == true)     -- both already known: skipped
        same(pb.decode("game.Player", pb.encode("game.Player", {main_item = {name = "x"}})), {main_item = {name = "x"}})
    )lua"), "");
}

// A failing load is not rolled back as a whole. legacy/config.proto has no part in the missing
// import and stays usable although pb.load raised an error. The second load of the same set then
// meets one known file and one that can now be resolved.
TEST_F(ProtobufLoad, ReportsMissingImportsAndKeepsTheRest) {
    SetGlobal("partial", SerializedFiles({"game/player.proto", "legacy/config.proto"}));
    SetGlobal("common", SerializedFiles({"game/common.proto"}));
    EXPECT_EQ(Run(R"lua(
        local message = fails(pb.load, partial)
        contains(message, "protobuf.c.load: 'game/player.proto' imports 'game/common.proto', which is not loaded")
        assert(pb.exists("legacy.Config") and not pb.exists("game.Player"))
        -- once the import arrives, the same set loads
        assert(pb.load(common) and pb.load(partial))
        assert(pb.exists("game.Player"))
    )lua"), "");
}

TEST_F(ProtobufLoad, RefusesMalformedSetsAndSchemas) {
    // Built by hand so that the set parses as a FileDescriptorSet but its schema cannot be built:
    // the field other refers to a type that nothing defines. This separates schema errors from the
    // parse error checked first in the chunk.
    google::protobuf::FileDescriptorSet broken;
    auto* file = broken.add_file();
    file->set_name("bad/types.proto");
    file->set_package("bad");
    auto* message = file->add_message_type();
    message->set_name("Thing");
    auto* field = message->add_field();
    field->set_name("other");
    field->set_number(1);
    field->set_label(google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
    field->set_type_name(".bad.Missing");
    SetGlobal("broken", broken.SerializeAsString());
    // The first input announces 5 bytes and supplies 2, so parsing the set itself fails. For the
    // broken schema the message has to name the file, the field and the missing type, and no trace
    // of bad.Thing may remain in the pool.
    EXPECT_EQ(Run(R"lua(
        contains(fails(pb.load, "\10\5ab"), "protobuf.c.load: bytes are not a serialized FileDescriptorSet")
        contains(fails(pb.load, 42), "bad argument #1")
        local message = fails(pb.load, broken)
        contains(message, "'bad/types.proto' (bad.Thing.other)")
        contains(message, "bad.Missing")
        assert(not pb.exists("bad.Thing"))
        assert(pb.load("") == true)  -- an empty set holds nothing to load
    )lua"), "");
}

TEST_F(ProtobufLoad, WellKnownImportsNeedNotBeInTheSet) {
    google::protobuf::FileDescriptorSet set;
    auto* file = set.add_file();
    file->set_name("game/stamp.proto");
    file->set_package("game");
    file->set_syntax("proto3");
    // The set names this import but does not contain the file, so the load works only if the
    // module supplies the well-known types itself.
    file->add_dependency("google/protobuf/timestamp.proto");
    auto* message = file->add_message_type();
    message->set_name("Stamped");
    auto* field = message->add_field();
    field->set_name("at");
    field->set_number(1);
    field->set_label(google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
    field->set_type(google::protobuf::FieldDescriptorProto::TYPE_MESSAGE);
    // The leading dot marks a fully qualified name; without it the lookup would start in the
    // scopes around the field.
    field->set_type_name(".google.protobuf.Timestamp");
    SetGlobal("stamp", set.SerializeAsString());
    EXPECT_EQ(Run(R"lua(
        assert(pb.load(stamp))
        local value = {at = {seconds = 1700000000, nanos = 5}}
        same(pb.decode("game.Stamped", pb.encode("game.Stamped", value)), value)
    )lua"), "");
}

// Two states are open at once, and what one loads must stay invisible to the other.
TEST_F(ProtobufLoad, EachStateHasItsOwnPool) {
    lua_State* other = OpenState();
    SetGlobal("common", SerializedFiles({"game/common.proto"}));
    EXPECT_EQ(Run("assert(pb.load(common))"), "");
    EXPECT_EQ(RunIn(other, "assert(not pb.exists('game.Item'))"), "");
    // opening the module again in the same state shares the pool
    EXPECT_EQ(Run("package.loaded['protobuf.c'] = nil"), "");
    luaL_requiref(L, "protobuf.c", luaopen_protobuf_c, 0);
    lua_pop(L, 1);
    // The new module table differs from pb but still knows game.Item, so the pool belongs to the
    // Lua state and not to the module table.
    EXPECT_EQ(Run(R"lua(
        local again = require("protobuf.c")
        assert(again ~= pb and again.exists("game.Item"))
    )lua"), "");
    // The fixture closes only its own state. The checks above are EXPECTs, which do not return
    // early, so this line is reached even when one fails.
    lua_close(other);
}

}  // namespace
}  // namespace engine::luamodules::test
