// The value inspector over types bound in the test: members in binding order, failed and
// missing reads, list and dictionary shapes, and the values it hands back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math/Vector3.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "lua/debug/LuaDebugTool.h"

namespace {

// Bound as Test.Other with no members and no text form of its own, so a listing shows its type
// name twice, once as the type and once as the value.
struct Other {};

// Its one property reaches Fixture by inheritance, which lets the listing test prove that a
// derived object's listing leaves inherited properties out.
struct Base {
    int BaseProp() const { return 7; }
};

// Each member stands for one reading case: a null result, a throwing getter, a plain value, a
// bound object, an instance field or a static one. A member added to the binding also changes the
// expected listing and the counts of 9 below.
struct Fixture : Base {
    std::shared_ptr<Other> Nothing() const { return nullptr; }
    double Number() const { return 42.5; }
    // The exception must not reach the script. The listing shows the property as missing, and
    // getCSharpValue gives nil for it.
    int Throws() const { throw std::runtime_error("getter failed"); }
    // Left out because of its name. It is bound like any other property, yet it gets no row, and
    // reading it by name gives nil.
    int Item() const { return 1; }
    std::string Label() const { return "Null"; }  // a text that only looks like the missing marker
    engine::Vector3 Where() const { return {1, 2, 3}; }
    std::shared_ptr<Other> OtherOne() const { return m_Other; }
    int m_Count = 3;
    std::shared_ptr<Other> m_Empty;
    std::shared_ptr<Other> m_Other = std::make_shared<Other>();
    static inline int s_Shared = 9;
};

// The elements are optional so that Drop can empty a slot without shortening the list. Count stays
// 3 and Get(1) then returns nothing, which is the hole the error check needs.
struct NumberList {
    std::vector<std::optional<double>> items{1.5, 2.5, 3.5};
    int Count() const { return static_cast<int>(items.size()); }
    // A negative index becomes a huge size_t in the cast, so at() throws for it just as it does
    // for an index past the end.
    std::optional<double> Get(int i) const { return items.at(static_cast<std::size_t>(i)); }
};
// Adds nothing and is bound without a shape of its own, so treating it as a list depends on
// finding the shape through its base.
struct DerivedList : NumberList {};

// The two vectors run in parallel: keys[i] belongs to values[i]. Drop empties a value and keeps
// its key, so an error can still name the entry.
struct TextDictionary {
    std::vector<std::string> keys{"a", "b"};
    std::vector<std::optional<int>> values{1, 2};
};

class LuaDebugToolTest : public ::testing::Test {
protected:
    // Registration takes no environment, and ApplyAll is the step that receives this one, so it
    // follows the registration. Base and NumberList are bound before the classes that name them as
    // a base.
    LuaDebugToolTest() {
        CV::RegisterLuaDebugToolLua();
        engine::lua::BindMath(env);
        engine::lua::Binders::ApplyAll(env);
        env.Class<Other>("Test.Other");
        env.Class<Base>("Test.Base").Property("BaseProp", &Base::BaseProp);
        // The listing test expects its rows in the order of these calls, with statics last.
        // Reordering them means reordering the expected text as well.
        env.Class<Fixture>("Test.Fixture")
            .Base<Base>()
            .Constructor<>()
            .Property("Nothing", &Fixture::Nothing)
            .Property("Number", &Fixture::Number)
            .Property("Throws", &Fixture::Throws)
            .Property("Item", &Fixture::Item)
            .Property("Label", &Fixture::Label)
            .Property("Where", &Fixture::Where)
            .Property("OtherOne", &Fixture::OtherOne)
            .Method("Ignored", [](const Fixture&) {})
            .Field("m_Count", &Fixture::m_Count)
            .Field("m_Empty", &Fixture::m_Empty)
            .StaticField("s_Shared", &Fixture::s_Shared);
        env.Class<NumberList>("Test.NumberList")
            .Constructor<>()
            .Property("Count", &NumberList::Count)
            .Method("Get", &NumberList::Get)
            .Method("Drop", [](NumberList& l, int i) { l.items.at(static_cast<std::size_t>(i)).reset(); })
            .ListShape("Count", "Get");
        env.Class<DerivedList>("Test.DerivedList").Base<NumberList>().Constructor<>();
        env.Class<TextDictionary>("Test.TextDictionary")
            .Constructor<>()
            .Property("Keys", [](const TextDictionary& d) { return d.keys; })
            .Property("Values", [](const TextDictionary& d) { return d.values; })
            .Method("Drop", [](TextDictionary& d, int i) { d.values.at(static_cast<std::size_t>(i)).reset(); })
            .DictionaryShape("Keys", "Values");
        // D and describe are globals because later chunks run separately and could not see locals.
        // describe makes one row per entry, name|valueType|valueStr|isValue, joined by newlines
        // with none at the end.
        env.DoString(R"(
            D = CV.LuaDebugTool
            function describe(infos)
                local out = {}
                for _, i in ipairs(infos) do
                    out[#out + 1] = i.name .. '|' .. i.valueType .. '|' .. i.valueStr .. '|' .. tostring(i.isValue)
                end
                return table.concat(out, '\n')
            end)");
    }
    // Gives the first result as text. A failed chunk gives its message after "error: ", and a
    // chunk that returns nothing gives an empty text, so a check that looks for an error message
    // fails if the chunk succeeds.
    std::string Run(const std::string& chunk) {
        auto result = env.TryDoString(chunk);
        if (!result) return "error: " + result.Error();
        auto& values = result.Value();
        return values.empty() ? std::string() : values[0].As<std::string>();
    }

    engine::lua::Env env;
};

TEST_F(LuaDebugToolTest, ListsOwnPropertiesThenFieldsThenStatics) {
    const std::string listing = Run("return describe(D.getUserDataInfo(Test.Fixture()))");
    // A missing value has a single space as its type and Null as its text. Label has that same
    // text but the type string, which tells the two apart. The text for Where is asked from Lua,
    // so the test does not fix the vector's format.
    EXPECT_EQ(listing,
              "Nothing| |Null|false\n"
              "Number|number|42.5|false\n"
              "Throws| |Null|false\n"
              "Label|string|Null|false\n"
              "Where|engine.Vector3|" +
                  Run("return tostring(engine.Vector3(1, 2, 3))") +
                  "|true\n"
                  "OtherOne|Test.Other|Test.Other|true\n"
                  "m_Count|integer|3|false\n"
                  "m_Empty| |Null|false\n"
                  "s_Shared|integer|9|false");
    // Never the indexer, never a base's property, never a method.
    for (const char* absent : {"Item|", "BaseProp|", "Ignored|"}) EXPECT_EQ(listing.find(absent), std::string::npos) << absent;
}

TEST_F(LuaDebugToolTest, EntriesAndTheValuesHandedBack) {
    // Both stay globals, so the rows below read the same object and the same map.
    env.DoString("f = Test.Fixture() map = D.SearchDataInfo(f)");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Each expression is wrapped in tostring, so a nil result is compared as the text "nil". The
    // rawequal row asks for the same Lua object that a direct read of the property gives, not
    // merely an equal one.
    const Case cases[] = {
        {"map.Count", "9"},
        {"map:Get('Nothing').key", ""},      // a missing property's entry has no key
        {"map:Get('m_Empty').key", "m_Empty"},  // a missing field's entry keeps its name
        {"map:Get('Number').key", "Number"},
        {"map:Get('Number').value", "42.5"},
        {"map:Get('Throws').value", "nil"},
        {"D.getCSharpValue(f, 'Number')", "42.5"},
        {"D.getCSharpValue(f, 'Nothing')", "nil"},
        {"D.getCSharpValue(f, 'Throws')", "nil"},
        {"D.getCSharpValue(f, 'Label')", "Null"},  // a text "Null" is a value like any other
        {"D.getCSharpValue(f, 'Item')", "nil"},
        {"D.getCSharpValue(f, 'missing')", "nil"},
        {"rawequal(D.getCSharpValue(f, 'OtherOne'), f.OtherOne)", "true"},
        {"D.getCSharpValue(f, 's_Shared')", "9"},
        {"#D.convertLuaValueInfos(map)", "9"},
        {"#D.getUserDataInfo({1, 2})", "0"},  // plain values list no members
        {"#D.getUserDataInfo(5)", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(std::string("return tostring(") + c.expression + ")"), c.expected) << c.expression;
    // A nil object raises an error, unlike a plain table or number, which gives an empty list
    // above. Run turns the error into text that can be searched.
    EXPECT_NE(Run("D.getUserDataInfo(nil)").find("null reference"), std::string::npos);
    EXPECT_NE(Run("D.getCSharpValue(nil, 'x')").find("null reference"), std::string::npos);
}

TEST_F(LuaDebugToolTest, ListsAndDictionaries) {
    // Row names count from 0, as Get does, although the Lua array holding the rows counts from 1.
    EXPECT_EQ(Run("return describe(D.getUserDataInfo(Test.NumberList()))"),
              "[0]|number|1.5|false\n[1]|number|2.5|false\n[2]|number|3.5|false");
    EXPECT_EQ(Run("return describe(D.getUserDataInfo(Test.DerivedList()))"),
              "[0]|number|1.5|false\n[1]|number|2.5|false\n[2]|number|3.5|false");
    EXPECT_EQ(Run("return describe(D.getUserDataInfo(Test.TextDictionary()))"), "[a]|integer|1|false\n[b]|integer|2|false");
    // An entry is read back by its row name, brackets included, so the names in a listing can be
    // passed straight to getCSharpValue.
    EXPECT_EQ(Run("return tostring(D.getCSharpValue(Test.TextDictionary(), '[b]'))"), "2");
    EXPECT_EQ(Run("return tostring(D.getListValues(Test.NumberList()).Count)"), "3");

    // A missing element or value is an error, as a missing object is.
    EXPECT_NE(Run("local l = Test.NumberList() l:Drop(1) D.getUserDataInfo(l)").find("null reference (element [1] is nil)"),
              std::string::npos);
    // Drop(0) empties the value of key a, and the message names the entry by key rather than by
    // position.
    EXPECT_NE(Run("local d = Test.TextDictionary() d:Drop(0) D.getDictionaryValues(d)").find("the value of [a] is nil"),
              std::string::npos);
    EXPECT_NE(Run("D.getListValues(Test.Fixture())").find("is not a list"), std::string::npos);
}

// The kinds are 0 for a dictionary shape, 1 for a list shape and 2 for everything else.
TEST_F(LuaDebugToolTest, ContainerKinds) {
    struct Case {
        const char* type;
        int kind;
    };
    // Unquoted rows pass the bound class itself and quoted rows pass its name as a text; both must
    // give the same kind. An unknown name, a plain table and nil fall back to 2 instead of raising
    // an error.
    const Case cases[] = {{"Test.TextDictionary", 0}, {"'Test.TextDictionary'", 0}, {"Test.NumberList", 1},
                          {"Test.DerivedList", 1},    {"'Test.DerivedList'", 1},    {"Test.Fixture", 2},
                          {"'Unknown.Type'", 2},      {"{}", 2},                    {"nil", 2}};
    for (const Case& c : cases) EXPECT_EQ(Run(std::string("return tostring(D.getInsType(") + c.type + "))"), std::to_string(c.kind)) << c.type;
}

}  // namespace
