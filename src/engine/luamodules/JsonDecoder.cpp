#include "engine/luamodules/JsonDecoder.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"
#include "engine/luamodules/JsonTypes.h"
#include "engine/luamodules/LuaBox.h"
#include "engine/luamodules/Utf8.h"

namespace engine::luamodules::json {
namespace {

// In place, numbers as their text, recursive: this way the reader never touches its
// internal stack (whose first use is undefined behaviour in the packaged version) and
// never computes a double itself; the handler stops it at kMaxDepth, which bounds the
// recursion. Numbers are read exactly with from_chars.
constexpr unsigned kParseFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;

constexpr std::size_t kZeroPadding = 4;

enum class TokenKind : std::uint8_t { Null, False, True, Integer, Float, String, Key, StartArray, EndArray, StartObject, EndObject };

struct Token {
    TokenKind kind = TokenKind::Null;
    std::uint32_t length = 0;  // of text
    union {
        lua_Integer integer = 0;
        lua_Number number;
        const char* text;  // into the parse buffer
    };
};

Token MakeToken(TokenKind kind) {
    Token token;
    token.kind = kind;
    return token;
}

// Everything a decode owns, boxed: Lua errors may unwind past the building of the values.
struct DecodeState {
    std::string buffer;
    rapidjson::Reader reader;
    std::vector<Token> tokens;
    std::vector<lua_Integer> indices;  // per open container: the next array index, or 0 for an object
    std::string error;
    int depth = 0;

    // The reader's handler interface.
    bool Null() { return Add(MakeToken(TokenKind::Null)); }
    bool Bool(bool b) { return Add(MakeToken(b ? TokenKind::True : TokenKind::False)); }
    bool Int(int) { return Unexpected(); }
    bool Uint(unsigned) { return Unexpected(); }
    bool Int64(std::int64_t) { return Unexpected(); }
    bool Uint64(std::uint64_t) { return Unexpected(); }
    bool Double(double) { return Unexpected(); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) { return Number(std::string_view(text, length)); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return Text(TokenKind::String, text, length); }
    bool Key(const char* text, rapidjson::SizeType length, bool) { return Text(TokenKind::Key, text, length); }
    bool StartObject() { return Open(TokenKind::StartObject); }
    bool EndObject(rapidjson::SizeType) { return Close(TokenKind::EndObject); }
    bool StartArray() { return Open(TokenKind::StartArray); }
    bool EndArray(rapidjson::SizeType) { return Close(TokenKind::EndArray); }

    bool Add(Token token) {
        tokens.push_back(token);
        return true;
    }
    bool Unexpected() {
        error = "number not given as text";
        return false;
    }
    bool Text(TokenKind kind, const char* text, rapidjson::SizeType length) {
        Token token = MakeToken(kind);
        token.text = text;
        token.length = length;
        return Add(token);
    }
    bool Open(TokenKind kind) {
        if (depth >= kMaxDepth) {
            error = Format("nesting deeper than {0} levels", kMaxDepth);
            return false;
        }
        ++depth;
        return Add(MakeToken(kind));
    }
    bool Close(TokenKind kind) {
        --depth;
        return Add(MakeToken(kind));
    }

    // Whole numbers that fit a Lua integer stay integers; the rest become the nearest double.
    bool Number(std::string_view text) {
        const char* first = text.data();
        const char* last = first + text.size();
        Token token = MakeToken(TokenKind::Integer);
        if (text.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t value = 0;
            auto [end, ec] = std::from_chars(first, last, value);
            if (ec == std::errc() && end == last) {
                token.integer = static_cast<lua_Integer>(value);
                return Add(token);
            }
        }
        token.kind = TokenKind::Float;
        double value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc::result_out_of_range && end == last) {
            // Underflow gives zero or the nearest subnormal; overflow is refused.
            std::string copy(text);
            errno = 0;
            value = std::strtod(copy.c_str(), nullptr);
            if (errno == ERANGE && (value == HUGE_VAL || value == -HUGE_VAL)) {
                error = Format("number {0} is too big", copy);
                return false;
            }
        } else if (ec != std::errc() || end != last) {
            error = Format("number {0} does not read", std::string(text));
            return false;
        }
        token.number = static_cast<lua_Number>(value);
        return Add(token);
    }
};

// Fills error when the text does not parse.
void Parse(DecodeState& state, const char* text, std::size_t size) {
    // The parser reads a zero byte as the end of the text, which would hide what follows it.
    if (const void* zero = std::memchr(text, 0, size)) {
        state.error = Format("zero byte at offset {0}", static_cast<const char*>(zero) - text);
        return;
    }
    // Zeros after the end: an unfinished UTF-8 sequence there makes the in-place reader take
    // up to three bytes past the terminator before it fails.
    state.buffer.reserve(size + kZeroPadding);
    state.buffer.assign(text, size);
    state.buffer.append(kZeroPadding, '\0');
    rapidjson::InsituStringStream stream(state.buffer.data());
    rapidjson::ParseResult result = state.reader.Parse<kParseFlags>(stream, state);
    if (result.IsError() && state.error.empty()) {
        state.error = Format("{0} at offset {1}", rapidjson::GetParseError_En(result.Code()), result.Offset());
    }
}

bool PushString(lua_State* L, const Token& token, std::string& error) {
    // The parser lets a lone low surrogate escape through (as bytes that are not
    // UTF-8); raw bytes it has already checked.
    if (!IsValidUtf8(token.text, token.length)) {
        error = "string holds a lone surrogate escape";
        return false;
    }
    lua_pushlstring(L, token.text, token.length);
    return true;
}

// Turns the tokens into Lua values, leaving the root on the stack. No C++ object lives in
// this frame: every Lua call may raise.
bool Build(lua_State* L, DecodeState& state) {
    if (!lua_checkstack(L, kMaxDepth * 2 + 4)) {
        state.error = "out of Lua stack space";
        return false;
    }
    state.indices.reserve(kMaxDepth);
    for (const Token& token : state.tokens) {
        switch (token.kind) {
        case TokenKind::Null: PushNull(L); break;
        case TokenKind::False: lua_pushboolean(L, 0); break;
        case TokenKind::True: lua_pushboolean(L, 1); break;
        case TokenKind::Integer: lua_pushinteger(L, token.integer); break;
        case TokenKind::Float: lua_pushnumber(L, token.number); break;
        case TokenKind::String:
        case TokenKind::Key:
            if (!PushString(L, token, state.error)) return false;
            if (token.kind == TokenKind::Key) continue;  // its value follows
            break;
        case TokenKind::StartArray:
        case TokenKind::StartObject:
            lua_createtable(L, 0, 0);
            state.indices.push_back(token.kind == TokenKind::StartArray ? 1 : 0);
            continue;
        case TokenKind::EndArray:
            // An empty array keeps its kind, so it encodes back as [].
            if (state.indices.back() == 1) {
                PushMarker(L, TableKind::Array);
                lua_setmetatable(L, -2);
            }
            state.indices.pop_back();
            break;
        case TokenKind::EndObject: state.indices.pop_back(); break;
        }
        // A finished value goes into the container around it.
        if (state.indices.empty()) continue;
        if (lua_Integer& next = state.indices.back(); next > 0) {
            lua_rawseti(L, -2, next++);
        } else {
            lua_rawset(L, -3);
        }
    }
    return true;
}

}  // namespace

bool Decode(lua_State* L, const char* text, std::size_t size) {
    int base = lua_gettop(L);
    DecodeState* state = nullptr;
    try {
        state = PushBox<DecodeState>(L);
        Parse(*state, text, size);
    } catch (const std::exception& e) {
        if (state) state->error = e.what();
    }
    if (!state) {
        lua_settop(L, base);
        lua_pushliteral(L, "rapidjson.decode: out of memory");
        return false;
    }
    if (state->error.empty() && Build(L, *state)) {
        ReleaseBox(L, base + 1);
        lua_replace(L, base + 1);
        return true;
    }
    // The message stays in the box while Lua copies it: pushing may raise.
    lua_settop(L, base + 1);
    try {
        state->error.insert(0, "rapidjson.decode: ");
    } catch (const std::exception&) {
    }
    lua_pushlstring(L, state->error.data(), state->error.size());
    ReleaseBox(L, base + 1);
    lua_replace(L, base + 1);
    return false;
}

}  // namespace engine::luamodules::json
