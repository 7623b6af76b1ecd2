#include "engine/luamodules/JsonEncoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/luamodules/JsonTypes.h"
#include "engine/luamodules/LuaBox.h"
#include "engine/luamodules/Utf8.h"

namespace engine::luamodules::json {
namespace {

// JSON text, compact or indented. Written here rather than with the library's writer,
// whose packaged version does undefined pointer arithmetic on its first nesting level.
// Strings are checked with IsValidUtf8 before they are written.
class TextWriter {
public:
    explicit TextWriter(int indent) : m_Indent(indent) { m_Levels.reserve(kMaxDepth + 1); }

    bool Null() { return Scalar("null"); }
    bool Bool(bool b) { return Scalar(b ? "true" : "false"); }
    bool Int64(std::int64_t value) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return Scalar(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    // The shortest text that reads back as the same double; integral values keep a ".0".
    bool Double(double value) {
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        std::string_view text(digits, static_cast<std::size_t>(end - digits));
        Prefix();
        m_Text.append(text);
        if (text.find_first_of(".e") == std::string_view::npos) m_Text.append(".0");
        return true;
    }
    bool String(const char* text, std::size_t size) {
        Prefix();
        Quote(std::string_view(text, size));
        return true;
    }
    bool Key(const char* text, std::size_t size) { return String(text, size); }
    bool StartArray() { return Open('[', true); }
    bool EndArray() { return Close(']'); }
    bool StartObject() { return Open('{', false); }
    bool EndObject() { return Close('}'); }

    const std::string& text() const { return m_Text; }

private:
    struct Level {
        bool inArray;
        std::size_t values = 0;  // keys count as values in objects
    };

    bool Scalar(std::string_view text) {
        Prefix();
        m_Text.append(text);
        return true;
    }
    bool Open(char bracket, bool array) {
        Prefix();
        m_Text.push_back(bracket);
        m_Levels.push_back({array});
        return true;
    }
    bool Close(char bracket) {
        bool empty = m_Levels.back().values == 0;
        m_Levels.pop_back();
        if (m_Indent > 0 && !empty) NewLine();
        m_Text.push_back(bracket);
        return true;
    }
    void Prefix() {
        if (m_Levels.empty()) return;
        Level& level = m_Levels.back();
        bool afterKey = !level.inArray && level.values % 2 == 1;
        if (afterKey) {
            m_Text.append(m_Indent > 0 ? ": " : ":");
        } else {
            if (level.values > 0) m_Text.push_back(',');
            if (m_Indent > 0) NewLine();
        }
        ++level.values;
    }
    void NewLine() {
        m_Text.push_back('\n');
        m_Text.append(m_Levels.size() * static_cast<std::size_t>(m_Indent), ' ');
    }
    void Quote(std::string_view text) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        m_Text.push_back('"');
        for (char c : text) {
            auto byte = static_cast<unsigned char>(c);
            switch (c) {
            case '"': m_Text.append("\\\""); break;
            case '\\': m_Text.append("\\\\"); break;
            case '\b': m_Text.append("\\b"); break;
            case '\f': m_Text.append("\\f"); break;
            case '\n': m_Text.append("\\n"); break;
            case '\r': m_Text.append("\\r"); break;
            case '\t': m_Text.append("\\t"); break;
            default:
                if (byte < 0x20) {
                    m_Text.append("\\u00");
                    m_Text.push_back(kHex[byte >> 4]);
                    m_Text.push_back(kHex[byte & 0xF]);
                } else {
                    m_Text.push_back(c);
                }
            }
        }
        m_Text.push_back('"');
    }

    int m_Indent;
    std::vector<Level> m_Levels;
    std::string m_Text;
};

struct ObjectKey {
    std::string text;
    bool isInteger = false;
    lua_Integer integer = 0;
};

// Everything the encoder owns lives here, in a box, while it walks Lua values.
struct EncodeState {
    explicit EncodeState(int indent) : writer(indent) {}
    TextWriter writer;
    std::vector<std::vector<ObjectKey>> keys = std::vector<std::vector<ObjectKey>>(kMaxDepth + 1);
    std::array<const void*, kMaxDepth + 1> ancestors{};
    std::string error;
    std::string path;  // where the error is, built while the walk unwinds
};

class Encoder {
public:
    Encoder(lua_State* L, EncodeState& state, bool sortKeys) : m_L(L), m_State(state), m_SortKeys(sortKeys) {}

    bool Value(int index, int depth) {
        switch (lua_type(m_L, index)) {
        case LUA_TNIL: return m_State.writer.Null();
        case LUA_TBOOLEAN: return m_State.writer.Bool(lua_toboolean(m_L, index) != 0);
        case LUA_TNUMBER: return Number(index);
        case LUA_TSTRING: return String(index);
        case LUA_TTABLE: return Table(index, depth);
        case LUA_TLIGHTUSERDATA:
            if (IsNull(m_L, index)) return m_State.writer.Null();
            break;
        default: break;
        }
        return Fail(Format("cannot encode a {0}", luaL_typename(m_L, index)));
    }

private:
    bool Fail(std::string message) {
        m_State.error = std::move(message);
        return false;
    }

    bool Number(int index) {
        if (lua_isinteger(m_L, index)) return m_State.writer.Int64(static_cast<int64_t>(lua_tointeger(m_L, index)));
        double value = static_cast<double>(lua_tonumber(m_L, index));
        if (!std::isfinite(value)) return Fail("cannot encode NaN or infinity");
        return m_State.writer.Double(value);
    }

    bool String(int index) {
        size_t size = 0;
        const char* text = lua_tolstring(m_L, index, &size);
        if (size > std::numeric_limits<std::uint32_t>::max()) return Fail("string too long");
        if (!IsValidUtf8(text, size)) return Fail("string is not valid UTF-8");
        return m_State.writer.String(text, static_cast<std::uint32_t>(size));
    }

    bool Table(int index, int depth) {
        if (depth >= kMaxDepth) return Fail(Format("nesting deeper than {0} levels", kMaxDepth));
        if (!lua_checkstack(m_L, 6)) return Fail("out of Lua stack space");
        const void* self = lua_topointer(m_L, index);
        for (int i = 0; i < depth; ++i) {
            if (m_State.ancestors[i] == self) return Fail("cyclic table");
        }
        m_State.ancestors[depth] = self;

        lua_Integer length = ArrayLength(index);
        switch (MarkedKind(m_L, index)) {
        case TableKind::Array:
            if (length < 0) return Fail("table marked as array has keys other than 1..n");
            return Array(index, length, depth);
        case TableKind::Object: return Object(index, depth);
        case TableKind::Invalid: return Fail("__jsontype must be \"array\" or \"object\"");
        case TableKind::Unmarked: break;
        }
        // An unmarked empty table is an object.
        return length > 0 ? Array(index, length, depth) : Object(index, depth);
    }

    // The n of a table whose keys are exactly 1..n, or -1 for any other table.
    lua_Integer ArrayLength(int index) {
        auto length = static_cast<lua_Integer>(lua_rawlen(m_L, index));
        lua_Integer count = 0;
        lua_pushnil(m_L);
        while (lua_next(m_L, index)) {
            lua_pop(m_L, 1);
            lua_Integer key = lua_isinteger(m_L, -1) ? lua_tointeger(m_L, -1) : 0;
            if (key < 1 || key > length) {
                lua_pop(m_L, 1);
                return -1;
            }
            ++count;
        }
        return count == length ? length : -1;
    }

    bool Array(int index, lua_Integer length, int depth) {
        if (!m_State.writer.StartArray()) return Fail("writer refused an array");
        for (lua_Integer i = 1; i <= length; ++i) {
            lua_rawgeti(m_L, index, i);
            bool ok = Value(lua_gettop(m_L), depth + 1);
            lua_pop(m_L, 1);
            if (!ok) {
                m_State.path = Format("[{0}]", i) + m_State.path;
                return false;
            }
        }
        return m_State.writer.EndArray();
    }

    bool Object(int index, int depth) {
        std::vector<ObjectKey>& keys = m_State.keys[depth];
        if (!CollectKeys(index, keys)) return false;
        if (m_SortKeys) std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
        if (!m_State.writer.StartObject()) return Fail("writer refused an object");
        for (const ObjectKey& key : keys) {
            if (!IsValidUtf8(key.text.data(), key.text.size()) ||
                key.text.size() > std::numeric_limits<std::uint32_t>::max()) {
                return Fail("key is not valid UTF-8");
            }
            m_State.writer.Key(key.text.data(), static_cast<std::uint32_t>(key.text.size()));
            if (key.isInteger) lua_pushinteger(m_L, key.integer);
            else lua_pushlstring(m_L, key.text.data(), key.text.size());
            lua_rawget(m_L, index);
            bool ok = Value(lua_gettop(m_L), depth + 1);
            lua_pop(m_L, 1);
            if (!ok) {
                m_State.path = "." + key.text + m_State.path;
                return false;
            }
        }
        return m_State.writer.EndObject();
    }

    // String keys as they are, integer keys as decimal text; nothing else has a JSON form.
    bool CollectKeys(int index, std::vector<ObjectKey>& keys) {
        keys.clear();
        bool anyInteger = false;
        lua_pushnil(m_L);
        while (lua_next(m_L, index)) {
            lua_pop(m_L, 1);
            ObjectKey key;
            if (lua_type(m_L, -1) == LUA_TSTRING) {
                size_t size = 0;
                const char* text = lua_tolstring(m_L, -1, &size);
                key.text.assign(text, size);
            } else if (lua_isinteger(m_L, -1)) {
                key.isInteger = anyInteger = true;
                key.integer = lua_tointeger(m_L, -1);
                key.text = std::to_string(key.integer);
            } else {
                std::string type = luaL_typename(m_L, -1);
                lua_pop(m_L, 1);
                return Fail(Format("cannot encode a table key of type {0}", type));
            }
            keys.push_back(std::move(key));
        }
        return !anyInteger || NoClashes(keys);
    }

    // {[1] = a, ["1"] = b} would write the key "1" twice.
    bool NoClashes(const std::vector<ObjectKey>& keys) {
        std::vector<std::string_view> texts;
        texts.reserve(keys.size());
        for (const ObjectKey& key : keys) texts.push_back(key.text);
        std::sort(texts.begin(), texts.end());
        auto clash = std::adjacent_find(texts.begin(), texts.end());
        if (clash == texts.end()) return true;
        return Fail(Format("integer key and string key both give the key \"{0}\"", *clash));
    }

    lua_State* m_L;
    EncodeState& m_State;
    bool m_SortKeys;
};

bool Run(lua_State* L, int index, const EncodeOptions& options, std::string& error) {
    int boxIndex = lua_gettop(L) + 1;
    auto* state = PushBox<EncodeState>(L, options.pretty ? 2 : 0);
    Encoder encoder(L, *state, options.sortKeys);
    if (!encoder.Value(index, 0)) {
        error = state->error.empty() ? std::string("could not write the value") : state->error;
        if (!state->path.empty()) error += " at $" + state->path;
        return false;
    }
    lua_pushlstring(L, state->writer.text().data(), state->writer.text().size());
    ReleaseBox(L, boxIndex);
    lua_remove(L, boxIndex);
    return true;
}

}  // namespace

bool Encode(lua_State* L, int index, const EncodeOptions& options) {
    index = lua_absindex(L, index);
    int base = lua_gettop(L);
    std::string error;
    try {
        bool ok = Run(L, index, options, error);
        if (ok) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (lua_gettop(L) > base) ReleaseBox(L, base + 1);
    lua_settop(L, base);
    lua_pushstring(L, ("rapidjson.encode: " + error).c_str());
    return false;
}

}  // namespace engine::luamodules::json
