#include "lua/proto/ProtoModifier.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/lua/StackGuard.h"

namespace CV {

namespace {

using engine::lua::Ref;
using Segment = ProtoInfo::Segment;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int ToText(lua_State* L) {
    luaL_tolstring(L, 1, nullptr);
    return 1;
}

// The value's text as Lua's tostring writes it; metamethods run protected.
std::string ValueText(lua_State* L, int index) {
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNUMBER:
        case LUA_TSTRING: {
            lua_pushvalue(L, index);  // converting a copy leaves a number a number
            std::size_t size = 0;
            const char* text = lua_tolstring(L, -1, &size);
            std::string out(text, size);
            lua_pop(L, 1);
            return out;
        }
        default: {
            lua_pushcfunction(L, ToText);
            lua_pushvalue(L, index);
            std::string out = luaL_typename(L, index);
            if (lua_pcall(L, 1, 1, 0) == LUA_OK) {
                std::size_t size = 0;
                const char* text = lua_tolstring(L, -1, &size);
                if (text) out.assign(text, size);
            }
            lua_pop(L, 1);
            return out;
        }
    }
}

std::string TypeText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNUMBER) return lua_isinteger(L, index) ? "integer" : "float";
    return luaL_typename(L, index);
}

class Flattener {
public:
    Flattener(lua_State* L, std::vector<ProtoInfo>& out) : m_L(L), m_Out(out) {}

    void Walk(int index, const std::string& path, int depth) {
        lua_State* L = m_L;
        const void* identity = lua_topointer(L, index);
        if (std::find(m_Open.begin(), m_Open.end(), identity) != m_Open.end()) {
            engine::Debug::LogWarning("ProtoModifier: the table at '" + path + "' holds itself; it is not laid out again");
            return;
        }
        if (depth > ProtoModifier::kMaxDepth) {
            engine::Debug::LogWarning("ProtoModifier: the table at '" + path + "' is nested deeper than " +
                                      std::to_string(ProtoModifier::kMaxDepth) + " levels; it is not laid out");
            return;
        }
        // Each level holds a key and a value on the stack, beyond what a C call is given.
        if (!lua_checkstack(L, 8)) {
            engine::Debug::LogWarning("ProtoModifier: no Lua stack left to lay out the table at '" + path + "'");
            return;
        }
        m_Open.push_back(identity);
        const bool keyed = lua_rawlen(L, index) == 0;
        lua_pushnil(L);
        while (lua_next(L, index)) {
            if (keyed && lua_type(L, -2) == LUA_TSTRING) {
                std::size_t size = 0;
                const char* text = lua_tolstring(L, -2, &size);
                std::string key(text, size);
                Enter(Segment{false, 0, key}, path.empty() ? key : path + "." + key, depth);
            } else if (!keyed && lua_isinteger(L, -2) && lua_type(L, -1) == LUA_TTABLE) {
                lua_Integer i = lua_tointeger(L, -2);
                std::string step = std::to_string(i);
                Enter(Segment{true, i, {}}, path.empty() ? step : path + "." + step, depth);
            }
            lua_pop(L, 1);
        }
        m_Open.pop_back();
    }

private:
    // The value of the entry being visited is on top of the stack.
    void Enter(Segment segment, const std::string& path, int depth) {
        lua_State* L = m_L;
        m_Segments.push_back(std::move(segment));
        if (lua_type(L, -1) == LUA_TTABLE) {
            Walk(lua_absindex(L, -1), path, depth + 1);
        } else {
            ProtoInfo info;
            info.Key = m_Segments.back().text;
            info.Value = ValueText(L, -1);
            info.Type = TypeText(L, -1);
            info.Path = path;
            info.segments = m_Segments;
            info.original = std::make_shared<const Ref>(Ref::FromStack(L, -1));
            info.originalText = info.Value;
            m_Out.push_back(std::move(info));
        }
        m_Segments.pop_back();
    }

    lua_State* m_L;
    std::vector<ProtoInfo>& m_Out;
    std::vector<Segment> m_Segments;
    std::vector<const void*> m_Open;  // the tables on the current path
};

void PushSegment(lua_State* L, const Segment& segment) {
    if (segment.isInteger) lua_pushinteger(L, segment.integer);
    else lua_pushlstring(L, segment.text.data(), segment.text.size());
}

// Pushes the number the whole text spells, or nothing.
bool PushNumber(lua_State* L, const std::string& text) {
    if (text.find('\0') != std::string::npos) return false;
    return lua_stringtonumber(L, text.c_str()) != 0;
}

// Pushes the field's value for writing back; false when its text does not convert to its type.
bool PushValue(lua_State* L, const ProtoInfo& info) {
    if (info.original && info.original->Valid() && info.Value == info.originalText) {
        info.original->Push(L);
        return true;
    }
    if (info.Type == "string") {
        lua_pushlstring(L, info.Value.data(), info.Value.size());
        return true;
    }
    if (info.Type == "integer" || info.Type == "float") {
        if (!PushNumber(L, info.Value)) return false;
        if (info.Type == "float") {
            lua_Number n = lua_tonumber(L, -1);
            lua_pop(L, 1);
            lua_pushnumber(L, n);
            return true;
        }
        int isInteger = 0;
        lua_Integer n = lua_tointegerx(L, -1, &isInteger);
        lua_pop(L, 1);
        if (!isInteger) return false;
        lua_pushinteger(L, n);
        return true;
    }
    if (info.Type == "boolean") {
        std::string text = Lower(info.Value);
        if (text != "true" && text != "false") return false;
        lua_pushboolean(L, text == "true");
        return true;
    }
    return false;
}

[[noreturn]] void Fail(const std::string& message) {
    engine::Debug::LogError(message);
    throw std::runtime_error(message);
}

}  // namespace

std::vector<ProtoInfo> FlattenProtoTable(const engine::lua::Table& table) {
    std::vector<ProtoInfo> out;
    lua_State* L = table ? table.ref().State() : nullptr;
    if (!L) return out;
    engine::lua::StackGuard guard(L);
    table.ref().Push(L);
    Flattener(L, out).Walk(lua_gettop(L), "", 1);
    lua_pop(L, 1);
    return out;
}

bool ProtoModifier::IsProtoNeedBlock(const std::string& name) const {
    if (!Enabled) return false;
    const std::string lowered = m_fuzzyMatch ? Lower(name) : std::string();
    for (const std::string& entry : m_blockProtoNames) {
        if (m_fuzzyMatch ? lowered.find(Lower(entry)) != std::string::npos : name == entry) return true;
    }
    return false;
}

void ProtoModifier::AddToQueue(const std::string& name, engine::lua::Table data, int index) {
    m_protoQueue.clear();
    m_protoQueue.push_back({name, std::move(data), index});
    UpdateQueueHead();
}

void ProtoModifier::UpdateQueueHead() {
    m_blockedProtoInfos.clear();
    if (m_protoQueue.empty()) {
        m_blockedProtoName.clear();
        m_blockedProtoData = engine::lua::Table();
        return;
    }
    const ProtoQueueInfo& head = m_protoQueue.front();
    m_blockedProtoName = head.Name;
    m_blockedProtoData = head.Data.Clone();
    m_blockedProtoInfos = FlattenProtoTable(head.Data);
}

void ProtoModifier::Send() {
    if (m_protoQueue.empty()) return;
    const engine::lua::Table& root = m_protoQueue.front().Data;
    lua_State* L = root ? root.ref().State() : nullptr;
    if (!L) {
        if (!m_allowRepeated) m_protoQueue.pop_front();
        UpdateQueueHead();
        return;
    }
    struct Write {
        Ref parent;
        const Segment* key;
        Ref value;
    };
    std::vector<Write> writes;
    writes.reserve(m_blockedProtoInfos.size());
    {
        engine::lua::StackGuard guard(L);
        const int top = lua_gettop(L);
        if (!lua_checkstack(L, 8)) Fail("ProtoModifier Send error: no Lua stack left");
        for (const ProtoInfo& info : m_blockedProtoInfos) {
            if (info.segments.empty()) Fail("ProtoModifier Send error: the field '" + info.Key + "' has no path");
            root.ref().Push(L);
            for (std::size_t i = 0; i + 1 < info.segments.size(); ++i) {
                PushSegment(L, info.segments[i]);
                lua_rawget(L, -2);
                lua_remove(L, -2);
                if (lua_type(L, -1) != LUA_TTABLE) {
                    lua_settop(L, top);
                    Fail("ProtoModifier Send error: the path '" + info.Path + "' does not lead to a table");
                }
            }
            Ref parent = Ref::Pop(L);
            if (!PushValue(L, info)) {
                Fail("ProtoModifier Send error: '" + info.Value + "' of '" + info.Path + "' cannot be read as " + info.Type);
            }
            writes.push_back({std::move(parent), &info.segments.back(), Ref::Pop(L)});
        }
        for (const Write& write : writes) {
            write.parent.Push(L);
            PushSegment(L, *write.key);
            write.value.Push(L);
            lua_rawset(L, -3);
            lua_pop(L, 1);
        }
    }
    writes.clear();  // the keys point into the field list
    if (!m_allowRepeated) m_protoQueue.pop_front();
    UpdateQueueHead();
}

void ProtoModifier::ClearAll() {
    m_blockedProtoInfos.clear();
    m_protoQueue.clear();
}

void ProtoModifier::OnDestroy() {
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void ProtoModifier::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "Enabled", Enabled);
    Read(data, "m_allowRepeated", m_allowRepeated);
    Read(data, "m_fuzzyMatch", m_fuzzyMatch);
    Read(data, "m_blockProtoNames", m_blockProtoNames);
}

void RegisterProtoModifierType() { engine::content::ComponentTypes::Register<ProtoModifier>(ProtoModifier::kTypeName); }

}  // namespace CV
