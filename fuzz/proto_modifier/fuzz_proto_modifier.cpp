// A held message of any shape, with tester edits of any text: the first line is a JSON message
// (a key "self" makes the table hold itself), every later line the new text of one field in
// turn. Laying out must end, and a Send that fails must leave the message as it was.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/lua/Env.h"
#include "engine/luamodules/LuaModules.h"
#include "lua/proto/ProtoModifier.h"

namespace {

struct Harness {
    Harness() {
        CV::RegisterProtoModifierLua();
        env.AddNativeModule("rapidjson", &engine::luamodules::luaopen_rapidjson);
        env.DoString(R"(
            json = require 'rapidjson'
            function decode(text)
                local ok, value = pcall(json.decode, text)
                if not ok or type(value) ~= 'table' then return nil end
                if value.self ~= nil then value.self = value end
                return value
            end
            function snapshot(t)
                local copy = {}
                for k, v in pairs(t) do if k ~= 'self' then copy[k] = v end end
                local ok, text = pcall(json.encode, copy, {sort_keys = true})
                return ok and text or ('not encodable: ' .. tostring(text))
            end)");
        modifier = engine::GameObject::Create("fuzz")->AddComponent<CV::ProtoModifier>();
    }
    engine::lua::Env env;
    CV::ProtoModifier* modifier;
};

Harness& Get() {
    static Harness s_Harness;
    return s_Harness;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = Get();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t line = input.find('\n');
    auto decode = h.env.GetFunction<engine::lua::Ref(std::string)>("decode");
    engine::lua::Ref message = decode(input.substr(0, line));
    if (message.Type() != LUA_TTABLE) return 0;
    engine::lua::Table table(message.Clone());
    h.modifier->AddToQueue("ChatSpeak", table.Clone(), 0);

    std::size_t start = line == std::string::npos ? input.size() : line + 1;
    for (auto& info : h.modifier->m_blockedProtoInfos) {
        if (start >= input.size()) break;
        std::size_t end = input.find('\n', start);
        info.Value = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? input.size() : end + 1;
    }
    auto snapshot = h.env.GetFunction<std::string(engine::lua::Table)>("snapshot");
    const std::string before = snapshot(table.Clone());
    try {
        h.modifier->Send();
    } catch (const std::runtime_error&) {
        if (snapshot(table.Clone()) != before) Fail("a failed Send changed the message: " + before);
    }
    h.modifier->ClearAll();
    h.env.Tick();
    return 0;
}
