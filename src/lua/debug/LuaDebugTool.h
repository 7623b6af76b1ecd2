#pragma once
// Looks into client objects that scripts hold as opaque values, for a debugger running in
// the scripts: lists an object's members (list and dictionary entries, or properties and
// fields as the binding registry records them) as records of name, type, text and an
// "expandable" flag, and fetches a member so the debugger can descend. Every read goes
// through the scripts' own getter in a protected call. Main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/lua/Ref.h"

namespace CV {

struct LuaValueInfo {
    std::string name;
    std::string valueType;  // " " when the value is missing or reading it failed
    std::string valueStr;   // "Null" when the value is missing or reading it failed
    bool isValue = false;   // the value can be expanded
};

struct SearchValueInfo {
    std::shared_ptr<const engine::lua::Ref> value;  // none for a missing or failed member
    std::string key;
    LuaValueInfo luaValueInfo;
    bool missing = false;  // the value is missing or reading it failed
};

class LuaDebugTool {
public:
    // Key text to entry, listed in insertion order.
    class MemberMap {
    public:
        void Add(SearchValueInfo entry, const std::string& key);
        const SearchValueInfo* Find(const std::string& key) const;
        const std::vector<SearchValueInfo>& entries() const { return m_Entries; }
        const std::vector<std::string>& keys() const { return m_Keys; }
        int Count() const { return static_cast<int>(m_Entries.size()); }

    private:
        std::vector<SearchValueInfo> m_Entries;
        std::vector<std::string> m_Keys;
        std::unordered_map<std::string, std::size_t> m_Index;
    };

    // Throws on a nil object; a value that is no bound object lists no members.
    static MemberMap SearchDataInfo(const engine::lua::Ref& object);
    static std::vector<LuaValueInfo> getUserDataInfo(const engine::lua::Ref& object);
    static std::vector<LuaValueInfo> convertLuaValueInfos(const MemberMap& map);
    // The member's value; nil when it is missing, failed to read or is not listed.
    static engine::lua::Ref getCSharpValue(const engine::lua::Ref& object, const std::string& key);
    // 0 for a dictionary, 1 for a list, 2 for anything else; `type` is a class table or a
    // full name, and the shape may come from a base.
    static int getInsType(const engine::lua::Ref& type);
    // Throw when the object has not that shape, or an element or value is missing.
    static MemberMap getListValues(const engine::lua::Ref& object);
    static MemberMap getDictionaryValues(const engine::lua::Ref& object);

    // Whether a value of this Lua kind can be expanded (not nil, a boolean, a number or a text).
    static bool checkIsValue(int luaType);
};

void RegisterLuaDebugToolLua();

}  // namespace CV
