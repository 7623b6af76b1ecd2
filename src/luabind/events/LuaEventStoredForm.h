#pragma once
// The stored form of a Lua event inside a component's template data:
//   {"m_PersistentCalls": {"m_Calls": [{"m_Target": {"$ref": ID}, "m_MethodName": "onClick",
//     "m_Mode": 0, "m_Arguments": {"m_ObjectArgument": ..., "m_ObjectArgumentAssemblyTypeName": "",
//     "m_IntArgument": 0, "m_FloatArgument": 0, "m_StringArgument": "", "m_BoolArgument": false}}]}}
// Holders call ReadLuaEvent from their template reader and CopyLuaEvent when cloned.
#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "luabind/events/LuaEventBase.h"

namespace CV::Lua {

struct LuaEventStoredForm {
    // Replaces the event's stored calls with the data's (malformed entries are logged and
    // skipped) and leaves the event dirty.
    static void Read(const nlohmann::json& data, const engine::content::TemplateResolver& resolver, LuaEventBase& event);
    static void Copy(const LuaEventBase& source, LuaEventBase& target, const engine::content::CloneMap& map);
};

// Reads data[field] into event when the field is present.
void ReadLuaEvent(const nlohmann::json& data, const char* field, const engine::content::TemplateResolver& resolver, LuaEventBase& event);
inline void CopyLuaEvent(const LuaEventBase& source, LuaEventBase& target, const engine::content::CloneMap& map) {
    LuaEventStoredForm::Copy(source, target, map);
}

}  // namespace CV::Lua
