// Bytes from outside, corrupted at random: every call ends in a value or a Lua
// error, never a crash (the sanitizers watch the rest).
#include <random>
#include <string>

#include "LuaFixture.h"
#include "engine/core/Debug.h"
#include "TestSchemas.h"

namespace engine::luamodules::test {
namespace {

// Applies one to four random edits, each of which overwrites, removes or inserts one byte. The
// loop stops once the string is empty, because size() - 1 would then wrap to a huge index.
std::string Mutate(std::string bytes, std::mt19937& random) {
    std::uniform_int_distribution<int> edits(1, 4);
    for (int n = edits(random); n > 0 && !bytes.empty(); --n) {
        // Rebuilt on each pass, since the previous edit may have changed the length.
        std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
        switch (random() % 3) {
        case 0: bytes[at(random)] = static_cast<char>(random()); break;
        case 1: bytes.erase(at(random), 1); break;
        default: bytes.insert(at(random), 1, static_cast<char>(random())); break;
        }
    }
    return bytes;
}

// Counts log lines instead of printing thousands of load errors.
class CountingLog final : public ILogHandler {
public:
    void LogMessage(LogType, std::string_view) override { ++lines; }
    int lines = 0;
};

class Mutations : public LuaFixture {
protected:
    // The handler is global to the process, so TearDown has to clear it before another test logs.
    void SetUp() override { Debug::SetLogHandler(m_Log); }
    void TearDown() override { Debug::SetLogHandler(nullptr); }
    std::shared_ptr<CountingLog> m_Log = std::make_shared<CountingLog>();
};

TEST_F(Mutations, CorruptSchemaSetsAndMessagesNeverCrash) {
    // A fixed seed repeats the same sequence of mutations, so a failing iteration can be
    // reproduced.
    std::mt19937 random(20240611);
    std::string schemas = GameSchemas().SerializeAsString();
    // Only the decode is under pcall. If a decoded value is refused by encode, the error escapes
    // try_decode and fails the test.
    ASSERT_EQ(Run(R"lua(
        function try_decode(bytes)
            for _, name in ipairs({"game.Player", "game.Node", "legacy.Config"}) do
                local ok, value = pcall(pb.decode, name, bytes)
                if ok then pb.encode(name, value) end  -- what decodes encodes again
            end
        end
    )lua"), "");
    for (int i = 0; i < 1500; ++i) {
        // Each set gets a new state, because a mutated set that happens to load would stay in the
        // pool and affect later ones.
        lua_State* fresh = OpenState();
        std::string bytes = Mutate(schemas, random);
        lua_pushlstring(fresh, bytes.data(), bytes.size());
        lua_setglobal(fresh, "bytes");
        std::string error = RunIn(fresh, R"lua(
            local ok, message = pcall(pb.load, bytes)
            assert(ok or message:find("^protobuf.c.load: "), message)
        )lua");
        // Closed before the assertion, which returns from the test on failure and would leak the
        // state.
        lua_close(fresh);
        ASSERT_EQ(error, "");
    }
    EXPECT_GT(m_Log->lines, 0);  // refused sets are logged
    SetGlobal("schemas", schemas);
    ASSERT_EQ(Run(R"lua(
        pb.load(schemas)
        message = pb.encode("game.Player", {
            id = 7, name = "Kestrel", blob = "\0\1", color = "RED", main_item = {name = "m"},
            items = {{name = "a", count = 2}}, scores = {1, 2}, stats = {hp = 3}, slots = {[4] = {count = 1}},
            title = "t", big = -1, delta = -9, history = {"GREEN"},
        })
    )lua"), "");
    lua_getglobal(L, "message");
    // The length comes from lua_rawlen because the message contains zero bytes, at which a plain C
    // string would end.
    std::string message(lua_tostring(L, -1), lua_rawlen(L, -1));
    lua_pop(L, 1);
    for (int i = 0; i < 3000; ++i) {
        lua_getglobal(L, "try_decode");
        std::string bytes = Mutate(message, random);
        lua_pushlstring(L, bytes.data(), bytes.size());
        ASSERT_EQ(lua_pcall(L, 1, 0, 0), LUA_OK) << lua_tostring(L, -1);
    }
}

TEST_F(Mutations, CorruptJsonNeverCrashes) {
    std::mt19937 random(7);
    // The raw literal keeps the backslashes, so the sample starts out with real JSON escapes,
    // including a surrogate pair, for the edits to break.
    std::string text = R"({"a":[1,2.5,-3e10,"x\u00e9\ud83d\ude00",{"b":null,"c":true}],"d":"\\\"","e":{}})";
    ASSERT_EQ(Run(R"lua(
        function try_decode(text)
            local ok, value = pcall(rapidjson.decode, text)
            if ok then rapidjson.encode(value) end  -- what decodes encodes again
        end
    )lua"), "");
    // The function looks up this global when it is called, so setting it after the definition is
    // early enough.
    ASSERT_EQ(Run("rapidjson = json"), "");
    for (int i = 0; i < 5000; ++i) {
        lua_getglobal(L, "try_decode");
        std::string bytes = Mutate(text, random);
        lua_pushlstring(L, bytes.data(), bytes.size());
        ASSERT_EQ(lua_pcall(L, 1, 0, 0), LUA_OK) << lua_tostring(L, -1) << "\n" << bytes;
    }
}

}  // namespace
}  // namespace engine::luamodules::test
