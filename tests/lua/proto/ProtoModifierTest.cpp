// The outgoing message interceptor through the real binding layer: which names are held,
// how a message is laid out, and what Send writes back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "lua/proto/ProtoModifier.h"
#include "support/TestPlayer.h"

namespace {

using CV::ProtoModifier;

// Each test gets a fresh Lua environment and one live modifier. Lua drives the modifier through
// the globals pm, fields() and edit(), while C++ sets its switches through the pointer.
class ProtoModifierTest : public ::testing::Test {
protected:
    // The order matters: the binding is registered before ApplyAll puts the bindings into env, and
    // the component exists before the chunk reads Instance, or pm would be captured as nil.
    ProtoModifierTest() {
        CV::RegisterProtoModifierLua();
        engine::lua::Binders::ApplyAll(env);
        modifier = engine::GameObject::Create("modifier")->AddComponent<ProtoModifier>();
        // pm is read once, so later chunks keep talking to this component even when another one
        // becomes the Instance. edit() changes nothing, and says nothing, when no path matches, so
        // a mistyped path shows up only in the later check.
        env.DoString(R"(
            pm = CV.ProtoModifier.Instance
            -- The laid-out fields as "path=value:type", sorted (traversal order is the table's).
            function fields()
                local out = {}
                for _, info in ipairs(pm.m_blockedProtoInfos) do
                    out[#out + 1] = info.Path .. '=' .. info.Value .. ':' .. info.Type
                end
                table.sort(out)
                return table.concat(out, ' ')
            end
            -- Edits the value at `path` in the field list.
            function edit(path, value)
                local infos = pm.m_blockedProtoInfos
                for _, info in ipairs(infos) do if info.Path == path then info.Value = value end end
                pm.m_blockedProtoInfos = infos
            end)");
    }
    // Gives the chunk's first return value as text, or an empty string when it returns nothing. A
    // Lua failure comes back as "error: ..." instead of throwing, so a failed comparison prints
    // the Lua message. Chunks wrap booleans in tostring because the value is read as a string.
    std::string Run(const std::string& chunk) {
        auto result = env.TryDoString(chunk);
        if (!result) return "error: " + result.Error();
        auto& values = result.Value();
        return values.empty() ? std::string() : values[0].As<std::string>();
    }

    // Members are destroyed in reverse order, so the player declared first outlives the Lua
    // environment.
    testing_support::TestPlayer player;
    engine::lua::Env env;
    // Not owned here: it belongs to its GameObject and dangles once a test destroys that object.
    ProtoModifier* modifier = nullptr;
};

TEST_F(ProtoModifierTest, WhichNamesAreHeld) {
    struct Case {
        bool enabled, fuzzy;
        const char* name;
        bool held;
    };
    // The only held name is the default "ChatSpeak". Fuzzy matching ignores case and looks for the
    // held name inside the message name, so "CHATSPEAKACK" is held but the shorter "Chat" is not.
    // Exact matching wants the same text in the same case, and a disabled modifier holds nothing.
    const Case cases[] = {
        {false, true, "ChatSpeak", false},  {true, true, "ChatSpeak", true},     {true, true, "ChatSpeakReq", true},
        {true, true, "chatspeak", true},    {true, true, "CHATSPEAKACK", true},  {true, true, "Chat", false},
        {true, false, "ChatSpeak", true},   {true, false, "chatspeak", false},   {true, false, "ChatSpeakReq", false},
    };
    for (const Case& c : cases) {
        modifier->Enabled = c.enabled;
        modifier->m_fuzzyMatch = c.fuzzy;
        EXPECT_EQ(Run(std::string("return tostring(pm:IsProtoNeedBlock('") + c.name + "'))"), c.held ? "true" : "false")
            << c.name << " enabled " << c.enabled << " fuzzy " << c.fuzzy;
    }
}

TEST_F(ProtoModifierTest, LaysOutMessages) {
    struct Case {
        const char* name;
        const char* message;
        const char* fields;
    };
    // A path joins the keys with dots, and numbers carry their Lua subtype, integer or float. Two
    // rows pin what is left out: a plain value directly in a root sequence ('skipped'), and the
    // integer key 5 when a text key '5' would give the same path 5.id.
    const Case cases[] = {
        {"keyed", "{a = 1, b = {c = 'x'}}", "a=1:integer b.c=x:string"},
        {"list", "{list = {{id = 3}, {id = 4}}}", "list.1.id=3:integer list.2.id=4:integer"},
        {"root sequence", "{{id = 1}, {id = 2}, 'skipped'}", "1.id=1:integer 2.id=2:integer"},
        {"text key beside integer key", "{['5'] = {id = 1}, [5] = {id = 2}}", "5.id=1:integer"},
        {"dotted key", "{['a.b'] = {c = true}}", "a.b.c=true:boolean"},
        {"float", "{f = 0.5}", "f=0.5:float"},
        {"nil message", "nil", ""},
    };
    // The same modifier serves every row, so each layout has to replace the one before. The nil
    // message comes last and must leave the list empty, not showing the float row.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("pm:AddToQueue('ChatSpeak', ") + c.message + ", 7) return fields()"), c.fields) << c.name;
    }
}

TEST_F(ProtoModifierTest, SendWritesTheListBack) {
    struct Case {
        const char* name;
        const char* message;
        const char* edits;  // Lua run between laying out and Send
        const char* check;  // must answer true afterwards
    };
    // Values are edited as text and read back by the recorded type: '2' in a float field becomes
    // 2.0, '4' in an integer field stays an integer, 'True' becomes true. The math.type checks are
    // needed because Lua finds 2 == 2.0. Unedited values must not pass through rounding: 0.1 + 0.2
    // at 14 digits would read 0.3, and 2^53 + 1 has no exact double.
    const Case cases[] = {
        {"list through integer indices", "{list = {{id = 3}, {id = 4}}}", "edit('list.1.id', '30') edit('list.2.id', '40')",
         "m.list[1].id == 30 and m.list[2].id == 40"},
        {"root sequence", "{{id = 1}, {id = 2}}", "edit('2.id', '20')", "m[1].id == 1 and m[2].id == 20"},
        {"text key 5 beside integer key 5", "{['5'] = {id = 1}, [5] = {id = 2}}", "edit('5.id', '10')",
         "m['5'].id == 10 and m[5].id == 2"},
        {"dotted key", "{['a.b'] = {c = 1}}", "edit('a.b.c', '2')", "m['a.b'].c == 2 and m.a == nil"},
        {"unedited float bit for bit", "{f = 0.1 + 0.2}", "", "m.f == 0.1 + 0.2 and math.type(m.f) == 'float'"},
        {"unedited integer beyond 2^53", "{i = (1 << 53) + 1}", "",
         "m.i == (1 << 53) + 1 and math.type(m.i) == 'integer'"},
        {"integer stays an integer", "{i = 3, j = 3}", "edit('j', '4')",
         "math.type(m.i) == 'integer' and math.type(m.j) == 'integer' and m.j == 4"},
        {"float edited from integral text", "{f = 1.5}", "edit('f', '2')", "math.type(m.f) == 'float' and m.f == 2"},
        {"string and boolean", "{s = 'a', b = false}", "edit('s', 'hello') edit('b', 'True')", "m.s == 'hello' and m.b == true"},
    };
    for (const Case& c : cases) {
        // m is the very table handed to AddToQueue and the check reads it after Send, so the
        // values must land in the caller's table and not in a copy.
        std::string chunk = std::string("m = ") + c.message + " pm:AddToQueue('ChatSpeak', m, 1) " + c.edits +
                            " pm:Send() return tostring(" + c.check + ")";
        EXPECT_EQ(Run(chunk), "true") << c.name;
    }
}

TEST_F(ProtoModifierTest, OneBadValueLeavesTheMessageUntouched) {
    // The edit of a is valid and the edit of n is not. Neither may reach m, so Send has to read
    // all values before it writes the first.
    const std::string result = Run(R"(
        m = {a = 1, b = {c = 'x'}, n = 2}
        pm:AddToQueue('ChatSpeak', m, 1)
        edit('a', '5')
        edit('n', 'two')
        pm:Send())");
    // The chunk returns nothing, so the text here is the error that Send raised into Lua, naming
    // both the value and its path.
    EXPECT_NE(result.find("ProtoModifier Send error: 'two' of 'n' cannot be read as integer"), std::string::npos) << result;
    EXPECT_EQ(Run("return tostring(m.a == 1 and m.n == 2 and m.b.c == 'x')"), "true");
    EXPECT_TRUE(player.log().Contains("ProtoModifier Send error"));
    // Still held, so the tester can mend the value.
    EXPECT_EQ(Run("edit('n', '9') pm:Send() return tostring(m.a == 5 and m.n == 9)"), "true");

    // A path that no longer leads to a table.
    EXPECT_NE(Run("pm:AddToQueue('ChatSpeak', m, 1) m.b = 3 pm:Send()").find("the path 'b.c' does not lead to a table"),
              std::string::npos);
}

TEST_F(ProtoModifierTest, CyclesAndDepthEndTheLayout) {
    // t is reached again directly through self and one level down through inner.back. Both links
    // are dropped while their neighbours a and z are still laid out.
    EXPECT_EQ(Run("local t = {a = 1} t.self = t t.inner = {back = t, z = 2} pm:AddToQueue('x', t, 1) return fields()"),
              "a=1:integer inner.z=2:integer");
    EXPECT_TRUE(player.log().Contains("holds itself"));
    // Each of the 40 levels holds one plain value v, so the number of fields equals the number of
    // levels walked: 32 are listed and the rest is cut off.
    const std::string deep = Run(R"(
        local root = {}
        local t = root
        for i = 1, 40 do t.v = i t.next = {} t = t.next end
        pm:AddToQueue('x', root, 1)
        return tostring(#pm.m_blockedProtoInfos))");
    EXPECT_EQ(deep, std::to_string(ProtoModifier::kMaxDepth));
    EXPECT_TRUE(player.log().Contains("deeper than 32"));
}

TEST_F(ProtoModifierTest, HoldingAndLettingGo) {
    // Repeated: still holding the same message after Send.
    EXPECT_EQ(Run("m = {a = 1} pm:AddToQueue('First', {b = 2}, 1) pm:AddToQueue('ChatSpeak', m, 2) return fields()"),
              "a=1:integer");
    // m_allowRepeated is true by default, so name and fields survive Send. The fields are those of
    // ChatSpeak, queued after First.
    EXPECT_EQ(Run("pm:Send() return pm.m_blockedProtoName .. ' ' .. fields()"), "ChatSpeak a=1:integer");
    // rawequal skips metamethods: the held message is the same table, not an equal one.
    EXPECT_EQ(Run("return tostring(rawequal(pm.m_blockedProtoData, m))"), "true");
    // Not repeated: idle after Send.
    modifier->m_allowRepeated = false;
    // The answer is name|fields|m.a. The first two are empty once idle, and the 3 shows that the
    // edit was written before the message was let go.
    EXPECT_EQ(Run("edit('a', '3') pm:Send() return pm.m_blockedProtoName .. '|' .. fields() .. '|' .. m.a"), "||3");
    EXPECT_EQ(Run("return tostring(pm.m_blockedProtoData)"), "nil");
    // ClearAll drops the queue and the list; Send then does nothing.
    EXPECT_EQ(Run("m.a = 1 pm:AddToQueue('ChatSpeak', m, 1) edit('a', '8') pm:ClearAll() pm:Send() return fields() .. m.a"),
              "1");
}

TEST_F(ProtoModifierTest, InstanceIsClearedOnlyByItsHolder) {
    EXPECT_EQ(ProtoModifier::Instance(), modifier);
    // The newest component takes over Instance. The Lua assignment below hands it back to the
    // first one while the second is still alive.
    auto* second = engine::GameObject::Create("second")->AddComponent<ProtoModifier>();
    EXPECT_EQ(ProtoModifier::Instance(), second);
    env.DoString("CV.ProtoModifier.Instance = pm");
    EXPECT_EQ(ProtoModifier::Instance(), modifier);
    // second is no longer the holder, so its end must leave Instance alone. Clearing it
    // unconditionally would lose the first modifier here.
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(ProtoModifier::Instance(), modifier);
    // modifier dangles from here on, so only the static Instance is asked afterwards.
    engine::Object::DestroyImmediate(modifier->gameObject());
    EXPECT_EQ(ProtoModifier::Instance(), nullptr);
    EXPECT_EQ(Run("return tostring(CV.ProtoModifier.Instance)"), "nil");
}

TEST_F(ProtoModifierTest, TemplateReaderTakesTheSettings) {
    // Deserialize needs a resolver for object references. These settings contain none, so
    // answering null is enough.
    struct NoRefs : engine::content::TemplateResolver {
        engine::Object* Resolve(const nlohmann::json&) const override { return nullptr; }
    } resolver;
    // The defaults come first, because the checks after Deserialize mean something only where the
    // JSON differs from them.
    EXPECT_FALSE(modifier->Enabled);
    EXPECT_TRUE(modifier->m_allowRepeated);
    EXPECT_EQ(modifier->m_blockProtoNames, std::vector<std::string>{"ChatSpeak"});
    modifier->Deserialize(nlohmann::json::parse(
                              R"({"Enabled": true, "m_fuzzyMatch": false, "m_blockProtoNames": ["Move", "Attack"]})"),
                          resolver);
    EXPECT_TRUE(modifier->Enabled);
    EXPECT_FALSE(modifier->m_fuzzyMatch);
    // Absent from the JSON, so the default stays. The names list, in contrast, is replaced and not
    // extended: ChatSpeak is no longer held below.
    EXPECT_TRUE(modifier->m_allowRepeated);
    EXPECT_TRUE(modifier->IsProtoNeedBlock("Attack"));
    EXPECT_FALSE(modifier->IsProtoNeedBlock("ChatSpeak"));
}

}  // namespace
