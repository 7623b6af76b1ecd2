// The scripts' face of the value inspector.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "lua/debug/LuaDebugTool.h"

namespace CV {

namespace {

using engine::lua::Env;
using engine::lua::Ref;
using MemberMap = LuaDebugTool::MemberMap;

void Bind(Env& env) {
    // checkIsValue is not bound, so scripts learn whether a value can be expanded from the isValue
    // field of its record.
    env.Class<LuaDebugTool>("CV.LuaDebugTool")
        .Function("SearchDataInfo", &LuaDebugTool::SearchDataInfo)
        .Function("getUserDataInfo", &LuaDebugTool::getUserDataInfo)
        .Function("convertLuaValueInfos", &LuaDebugTool::convertLuaValueInfos)
        .Function("getCSharpValue", &LuaDebugTool::getCSharpValue)
        .Function("getInsType", &LuaDebugTool::getInsType)
        .Function("getListValues", &LuaDebugTool::getListValues)
        .Function("getDictionaryValues", &LuaDebugTool::getDictionaryValues);
    env.Value<LuaValueInfo>("CV.LuaValueInfo")
        .Field("name", &LuaValueInfo::name)
        .Field("valueType", &LuaValueInfo::valueType)
        .Field("valueStr", &LuaValueInfo::valueStr)
        .Field("isValue", &LuaValueInfo::isValue);
    // The held Ref is shared and const, so `value` gives the script its own Clone, and an empty
    // Ref when the entry holds none. `missing` has no property here.
    env.Value<SearchValueInfo>("CV.SearchValueInfo")
        .Property("value", [](const SearchValueInfo& s) { return s.value ? s.value->Clone() : Ref(); })
        .Property("key", [](const SearchValueInfo& s) { return s.key; })
        .Property("luaValueInfo", [](const SearchValueInfo& s) { return s.luaValueInfo; });
    // The lambda's deduced return type drops the reference, so Keys is a copy of the key list, in
    // insertion order.
    env.Class<MemberMap>("CV.LuaDebugTool.MemberMap")
        .Property("Count", &MemberMap::Count)
        .Property("Keys", [](const MemberMap& m) { return m.keys(); })
        .Method("ContainsKey", [](const MemberMap& m, const std::string& key) { return m.Find(key) != nullptr; })
        .Method("Get", [](const MemberMap& m, const std::string& key) {
            // Find points into the map's own entries. Copying the entry into an optional lets the
            // result outlive the map, and an unknown key becomes nullopt.
            const SearchValueInfo* entry = m.Find(key);
            return entry ? std::optional<SearchValueInfo>(*entry) : std::nullopt;
        });
}

}  // namespace

void RegisterLuaDebugToolLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV
