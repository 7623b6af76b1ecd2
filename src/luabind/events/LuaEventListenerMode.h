#pragma once
#include <cstdint>

namespace CV::Lua {

// What the function of a stored call is called with.
enum class LuaEventListenerMode : std::int32_t {
    EventDefined = 0,  // fn(table, the event's values...)
    Void = 1,          // fn(table)
    Object = 2,        // fn(table, m_ObjectArgument)
    Int = 3,           // fn(table, m_IntArgument)
    Float = 4,         // fn(table, m_FloatArgument)
    String = 5,        // fn(table, m_StringArgument)
    Bool = 6,          // fn(table, m_BoolArgument)
};

}  // namespace CV::Lua
