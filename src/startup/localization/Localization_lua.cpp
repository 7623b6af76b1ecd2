// The localisation helpers' face to the scripts. Text arguments arrive as any Lua values
// (nil, booleans, numbers, strings, and tables of named values); up to kMaxArgs of them.
#include <utility>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/localization/LocalizeStringEvent.h"
#include "startup/localization/ByteFormatter.h"
#include "startup/localization/CvLocalizeStringEvent.h"
#include "startup/localization/CvLocalizeUtil.h"
#include "startup/localization/Localization_lua.h"

namespace engine::lua {

using engine::localization::FormatDictionary;
using engine::localization::FormatValue;

// Converts script values to and from FormatValue at the binding border. Check starts the recursion
// between Read and ReadTable, which carry the nesting depth along; Match accepts nil, so a nil in
// the middle of a call keeps its position instead of shifting later arguments.
template <>
struct Stack<FormatValue> {
    // Tables are read at depths 0 to 7; one found at depth 8 becomes an empty value. That also
    // ends the walk of a table that contains itself.
    static constexpr int kMaxDepth = 8;
    // Any value, nil included; a missing argument is not one.
    static int Match(lua_State* L, int i) { return lua_type(L, i) == LUA_TNONE ? 0 : 1; }
    // The index is made absolute because ReadTable pushes keys and values, which would shift what
    // a negative index points to.
    static FormatValue Check(lua_State* L, int i) { return Read(L, lua_absindex(L, i), 0); }
    // Goes back as text whatever the kind was, so a number does not return to Lua as a number. The
    // explicit length keeps embedded zero bytes.
    static void Push(lua_State* L, const FormatValue& v) {
        std::string text = v.ToText();
        lua_pushlstring(L, text.data(), text.size());
    }
    static std::string Name(lua_State*) { return "value"; }

    static FormatValue Read(lua_State* L, int i, int depth) {
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN:
                return FormatValue(lua_toboolean(L, i) != 0);
            case LUA_TNUMBER:
                // Integers are tested first, so 5 stays a whole number while 5.0 is read as a
                // double.
                if (lua_isinteger(L, i)) return FormatValue(static_cast<long long>(lua_tointeger(L, i)));
                return FormatValue(static_cast<double>(lua_tonumber(L, i)));
            case LUA_TSTRING: {
                std::size_t size = 0;
                const char* text = lua_tolstring(L, i, &size);
                return FormatValue(std::string(text, size));
            }
            case LUA_TTABLE:
                // Each level needs stack room for the key, the value and a spare slot. If Lua
                // cannot grow the stack, the table becomes an empty value, as one nested too
                // deeply does.
                return depth < kMaxDepth && lua_checkstack(L, 3) ? ReadTable(L, i, depth) : FormatValue();
            // Nil, functions, userdata and threads become an empty value rather than raising an
            // error.
            default:
                return FormatValue();
        }
    }

    // Named values of a table: its string keys (and whole-number keys as their digits).
    static FormatValue ReadTable(lua_State* L, int table, int depth) {
        FormatDictionary dict;
        // The nil key starts the walk. lua_next pops a key and pushes the next key and its value,
        // and pushes nothing at the end, so the stack leaves as it came.
        lua_pushnil(L);
        while (lua_next(L, table) != 0) {
            std::string key;
            // The key's type is checked before lua_tolstring, which would turn a number key into a
            // string in place and break the following lua_next.
            if (lua_type(L, -2) == LUA_TSTRING) {
                std::size_t size = 0;
                const char* text = lua_tolstring(L, -2, &size);
                key.assign(text, size);
            } else if (lua_isinteger(L, -2)) {
                // The list {"a", "b"} therefore yields the names "1" and "2". A table holding both
                // 1 and "1" keeps whichever lua_next visits last.
                key = std::to_string(lua_tointeger(L, -2));
            }
            // Boolean, fractional and other keys leave the name empty and are skipped, as is an
            // empty string key.
            if (!key.empty()) dict[key] = Read(L, lua_absindex(L, -1), depth + 1);
            // Removes the value alone; the key must stay on top for lua_next.
            lua_pop(L, 1);
        }
        return FormatValue(std::move(dict));
    }
};

}  // namespace engine::lua

namespace CV {

namespace {

using engine::localization::FormatValue;
using engine::localization::Locale;
using engine::localization::LocaleIdentifier;
using engine::lua::Env;
using engine::lua::Function;
using Args = CvLocalizeUtil::Args;

constexpr std::size_t kMaxArgs = 6;

// Ignores its index, so expanding it over N indices gives N parameters of the same type.
template <std::size_t>
using Value = FormatValue;

// f(fixed..., Args) seen from Lua as f(fixed..., v1, ..., vN).
template <typename... Fixed, typename F, std::size_t... I>
auto Spread(F f, std::index_sequence<I...>) {
    // With one fixed string and N = 2, the result takes (key, v1, v2) and calls f(key, Args{v1,
    // v2}); with N = 0, f gets an empty Args. The lambda owns a copy of f, so it may outlive the
    // call to Spread.
    return [f](Fixed... fixed, Value<I>... values) { return f(std::forward<Fixed>(fixed)..., Args{std::move(values)...}); };
}

// Registers one overload per N under the same name. AllArities runs from 0 to 6, so each name gets
// seven, and raising kMaxArgs adds more without touching the calls below.
template <typename... Fixed, typename Builder, typename F, std::size_t... N>
void AddSpread(Builder& builder, const std::string& name, F f, std::index_sequence<N...>) {
    (builder.Function(name, Spread<Fixed...>(f, std::make_index_sequence<N>{})), ...);
}

// As AddSpread, but through Method: the first Fixed type is the component the script calls it on,
// and it does not count towards the arity.
template <typename... Fixed, typename Builder, typename F, std::size_t... N>
void AddSpreadMethod(Builder& builder, const std::string& name, F f, std::index_sequence<N...>) {
    (builder.Method(name, Spread<Fixed...>(f, std::make_index_sequence<N>{})), ...);
}

using AllArities = std::make_index_sequence<kMaxArgs + 1>;

// Runs for each new environment, so the formatter registration on its first line is repeated with
// every one of them.
void BindLocalization(Env& env) {
    RegisterLocalizeFormatter();
    env.Value<LocaleIdentifier>("engine.localization.LocaleIdentifier").Property("Code", [](const LocaleIdentifier& id) {
        return id.Code();
    });
    env.Value<Locale>("engine.localization.Locale")
        .Property("Identifier", [](const Locale& l) { return l.Identifier(); })
        .Property("LocaleName", [](const Locale& l) { return l.LocaleName(); });

    auto util = env.Class<CvLocalizeUtil>("CV.CvLocalizeUtil");
    // The lambdas here always hand over an Args, possibly empty, since a C++ default argument is
    // not visible through a bound function.
    AddSpread<const std::string&>(
        util, "GetLocalizeString", [](const std::string& k, Args a) { return CvLocalizeUtil::GetLocalizeString(k, a); }, AllArities{});
    AddSpread<const std::string&, const std::string&>(
        util, "GetLocalizeStringByTableAndKey",
        [](const std::string& c, const std::string& k, Args a) { return CvLocalizeUtil::GetLocalizeStringByTableAndKey(c, k, a); },
        AllArities{});
    AddSpread<const std::string&>(
        util, "GetLocalizeStringToUpper", [](const std::string& k, Args a) { return CvLocalizeUtil::GetLocalizeStringToUpper(k, a); },
        AllArities{});
    util.Function("LoadLocale", &CvLocalizeUtil::LoadLocale)
        .Function("GetPlayerPrefLocaleKey", &CvLocalizeUtil::GetPlayerPrefLocaleKey)
        .Function("SetGlobalVariable", &CvLocalizeUtil::SetGlobalVariable)
        .Function("CheckSystemLanguageIsValid", &CvLocalizeUtil::CheckSystemLanguageIsValid)
        .Function("ClearLocalization", &CvLocalizeUtil::ClearLocalization)
        .Function("AddLocaleChangedCallback", [](Function<void(Locale)> fn) {
            // The key has to be read before the next line moves fn away.
            engine::DelegateKey key = engine::lua::FunctionKey(fn.ref());
            // Copies of the callback share this one Function, and the last copy to go releases it.
            auto shared = std::make_shared<Function<void(Locale)>>(std::move(fn));
            // A callback of an environment that is gone does nothing.
            CvLocalizeUtil::AddLocaleChangedCallback(CvLocalizeUtil::LocaleChangedCallback(
                [shared](const Locale& locale) {
                    if (*shared) (*shared)(locale);
                },
                key));
        });

    using engine::localization::LocalizeStringEvent;
    env.Class<LocalizeStringEvent>("engine.localization.LocalizeStringEvent").Method("RefreshString", &LocalizeStringEvent::RefreshString);
    auto component = env.Class<CvLocalizeStringEvent>("CV.CvLocalizeStringEvent");
    component.Base<LocalizeStringEvent>()
        .Field("m_ToUpper", &CvLocalizeStringEvent::m_ToUpper)
        .Property("originCollection", [](const CvLocalizeStringEvent& e) { return e.originCollection(); })
        .Method("CheckCollectionHasKey", &CvLocalizeStringEvent::CheckCollectionHasKey);
    // Here the component is the sole fixed parameter, so every script argument becomes a text
    // argument; calling it with none passes an empty list.
    AddSpreadMethod<CvLocalizeStringEvent&>(
        component, "SetArgs", [](CvLocalizeStringEvent& e, Args a) { e.SetArgs(std::move(a)); }, AllArities{});
    AddSpreadMethod<CvLocalizeStringEvent&, const std::string&>(
        component, "SetString", [](CvLocalizeStringEvent& e, const std::string& k, Args a) { e.SetString(k, std::move(a)); },
        AllArities{});
    // The first two script arguments are the collection and the key; up to six text arguments
    // follow them.
    AddSpreadMethod<CvLocalizeStringEvent&, const std::string&, const std::string&>(
        component, "SetOtherString",
        [](CvLocalizeStringEvent& e, const std::string& c, const std::string& k, Args a) { e.SetOtherString(c, k, std::move(a)); },
        AllArities{});
}

}  // namespace

void RegisterLocalizationLua() { engine::lua::Binders::Add(&BindLocalization); }

}  // namespace CV
