/*
 * Exercises a Lua environment from C++: running and loading chunks, finding modules through
 * require, typed access to tables and functions, and the lifetime of references to Lua values. The
 * tests run Lua code through the fixture, then compare converted results or search the error text,
 * and several finish by checking that the Lua stack is empty again. Module tests install their
 * loaders first and drive them by requiring a name. The later tests cover references that outlive
 * Dispose, references dropped on another thread, and the garbage collection done by Tick.
 */
#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "LuaFixture.h"

namespace engine::lua::testing {
namespace {

using EnvTest = LuaFixture;

TEST_F(EnvTest, DoStringReturnsEveryResultAndKeepsEmbeddedZeros) {
    // The C++ escape hands Lua the text \0b, where b ends the decimal escape, so the string has
    // three bytes: a, zero, b. The nil sits in the middle to show that it keeps its place instead
    // of ending the results.
    auto results = Run("return 1, 'a\\0b', nil, {x = 2}");
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].As<int>(), 1);
    // The explicit length is needed: built from the literal alone, the string would stop at the
    // zero byte and hold just a.
    EXPECT_EQ(results[1].As<std::string>(), std::string("a\0b", 3));
    EXPECT_TRUE(results[2].IsNil());
    EXPECT_EQ(results[3].As<Table>().Get<int>("x"), 2);
}

TEST_F(EnvTest, DoStringErrorCarriesMessageAndTraceback) {
    try {
        env.DoString("local function inner() error('boom') end\ninner()", "=chunk");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("chunk:1: boom"), std::string::npos) << text;
        EXPECT_NE(text.find("stack traceback:"), std::string::npos) << text;
        EXPECT_NE(text.find("inner"), std::string::npos) << text;
    }
    EXPECT_EQ(Top(), 0);
}

TEST_F(EnvTest, SyntaxErrorIsAnErrorResult) {
    auto result = env.TryDoString("return +", "=bad");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("bad:1:"), std::string::npos) << result.Error();
}

TEST_F(EnvTest, DoStringWithEnvironmentTable) {
    Table scope = env.NewTable();
    scope.Set("value", 41);
    // Global names in the chunk resolve in scope, so value reads 41 and the assignment to answer
    // lands there as 42. The raw reads below bypass metatables, so they prove which table holds
    // the key.
    auto results = env.DoString("answer = value + 1 return answer", "=scoped", scope);
    EXPECT_EQ(results.at(0).As<int>(), 42);
    EXPECT_EQ(scope.RawGet<int>("answer"), 42);
    EXPECT_TRUE(env.Global().RawGet("answer").IsNil());
}

TEST_F(EnvTest, LoadGivesATypedCall) {
    auto chunk = env.Load<int>("counter = (counter or 0) + 1 return counter * 10");
    // Both calls run against the same globals: counter goes from unset to 1, then to 2, giving 10
    // and 20.
    EXPECT_EQ(chunk(), 10);
    EXPECT_EQ(chunk(), 20);
}

TEST_F(EnvTest, BytecodeIsRefusedEverywhere) {
    std::string bytecode = Eval<std::string>("string.dump(function() return 1 end)");
    // Checks the header of a precompiled chunk first, so the refusals below cannot be passing on
    // an ordinary text string.
    ASSERT_EQ(bytecode.substr(0, 4), "\x1bLua");
    auto direct = env.TryDoString(bytecode, "=bytes");
    ASSERT_FALSE(direct);
    EXPECT_NE(direct.Error().find("binary chunk"), std::string::npos) << direct.Error();

    Table globals = env.Global();
    globals.Set("bytes", bytecode);
    // Mode b asks load for binary input explicitly, and it still returns nil plus a message, which
    // select(2, ...) picks out on the next line.
    EXPECT_EQ(Eval<bool>("load(bytes, 'x', 'b') == nil"), true);
    EXPECT_NE(Eval<std::string>("select(2, load(bytes, 'x', 'b'))").find("binary chunk"), std::string::npos);
    EXPECT_EQ(Eval<int>("load('return 7')()"), 7);
    EXPECT_EQ(Eval<int>("load('return x', 'c', 't', {x = 8})()"), 8);

    // A custom loader is a third way in, after DoString and load, and must end in the same
    // refusal.
    env.AddLoader([&](std::string_view) { return std::optional<Chunk>(Chunk{bytecode, ""}); });
    EXPECT_NE(ErrorOf("require 'compiled'").find("binary chunk"), std::string::npos);
}

TEST_F(EnvTest, FileAndProcessAccessIsAbsent) {
    // The entries are evaluated as Lua expressions, so the parent tables must exist or indexing
    // them would raise an error. In the last one, a present package.preload makes the expression
    // yield package.searchers[3], which has to be nil.
    const char* absent[] = {"dofile", "loadfile", "io.open", "io.popen", "io.lines", "io.input", "io.output",
                            "os.execute", "os.remove", "os.rename", "os.exit", "os.getenv", "os.tmpname",
                            "package.loadlib", "package.searchpath", "debug.getregistry", "debug.setmetatable",
                            "debug.getmetatable", "debug.setupvalue", "package.preload and package.searchers[3]"};
    for (const char* name : absent) {
        EXPECT_TRUE(Eval<Ref>(name).IsNil()) << name;
    }
    const char* kept[] = {"os.time", "os.clock", "os.date", "io.write", "debug.traceback", "require", "load"};
    for (const char* name : kept) {
        EXPECT_EQ(Eval<Ref>(name).Type(), LUA_TFUNCTION) << name;
    }
    EXPECT_EQ(Eval<int>("#package.searchers"), 2);
    // Concatenation checks two fields at once: the result is empty only if both are, and a nil
    // field would raise an error.
    EXPECT_EQ(Eval<std::string>("package.path .. package.cpath"), "");
}

TEST_F(EnvTest, RequireOrderNativeThenLoadersInOrderThenNotFound) {
    // A native module is an ordinary Lua C function: lua_setfield pops the string and leaves the
    // table on top, and returning 1 hands that table to require.
    env.AddNativeModule("rapidjson", [](lua_State* L) -> int {
        lua_newtable(L);
        lua_pushliteral(L, "native");
        lua_setfield(L, -2, "from");
        return 1;
    });
    std::vector<std::string> asked;
    env.AddLoader([&](std::string_view name) -> std::optional<Chunk> {
        asked.push_back("first:" + std::string(name));
        // This loader would also answer for rapidjson, so the absence of that name from asked
        // shows that native modules come first.
        if (name == "a" || name == "rapidjson") return Chunk{"return {from = 'first'}", ""};
        return std::nullopt;
    });
    env.AddLoader([&](std::string_view name) -> std::optional<Chunk> {
        asked.push_back("second:" + std::string(name));
        if (name == "a" || name == "b.c") return Chunk{"return {from = 'second', name = ...}", ""};
        return std::nullopt;
    });

    EXPECT_EQ(Eval<std::string>("require('rapidjson').from"), "native");
    EXPECT_EQ(Eval<std::string>("require('a').from"), "first");
    EXPECT_EQ(Eval<std::string>("require('b.c').from"), "second");
    EXPECT_EQ(Eval<std::string>("require('b.c').name"), "b.c");
    // b.c is required twice but looked up once, because the second require finds it in
    // package.loaded. Its lookup reaches both loaders since the first returned nullopt, while the
    // lookup of a stops at the first.
    EXPECT_EQ(asked, (std::vector<std::string>{"first:a", "first:b.c", "second:b.c"}));

    std::string missing = ErrorOf("require 'nowhere'");
    EXPECT_NE(missing.find("module 'nowhere' not found:"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no native module 'nowhere'"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no custom loader supplied 'nowhere'"), std::string::npos) << missing;
}

TEST_F(EnvTest, ModuleChunkNameIsAtPath) {
    env.AddLoader([](std::string_view) { return std::optional<Chunk>(Chunk{"error('inside')", ""}); });
    std::string text = ErrorOf("require 'ui.panel'");
    EXPECT_NE(text.find("ui.panel:1: inside"), std::string::npos) << text;
}

TEST_F(EnvTest, ReleaserRunsAfterCompileBeforeTheChunkAndNotOnSyntaxError) {
    // std::less<> lets find take the string_view directly, without building a std::string key.
    std::map<std::string, std::string, std::less<>> store = {
        {"good", "ran = true return 1"},
        {"broken", "return +"},
    };
    std::vector<std::string> released;
    std::vector<bool> ranBeforeRelease;
    env.AddLoader([&](std::string_view name) -> std::optional<Chunk> {
        auto it = store.find(name);
        if (it == store.end()) return std::nullopt;
        return Chunk{it->second, ""};
    });
    env.SetReleaser([&](std::string_view name) {
        released.emplace_back(name);
        // The chunk sets ran in its first statement, so a nil here means that the module has not
        // begun to run.
        ranBeforeRelease.push_back(!env.Global().RawGet("ran").IsNil());
        // The name must still be in the store, as erasing the end iterator is undefined. It is,
        // because the loader has just found it there.
        store.erase(store.find(name));
    });

    std::string syntax = ErrorOf("require 'broken'");
    EXPECT_NE(syntax.find("error loading module 'broken'"), std::string::npos) << syntax;
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(store.count("broken"), 1u);

    Run("require 'good'");
    EXPECT_EQ(released, std::vector<std::string>{"good"});
    EXPECT_EQ(ranBeforeRelease, std::vector<bool>{false});
    EXPECT_EQ(store.count("good"), 0u);
    Run("require 'good'");  // cached in package.loaded: no loader, no releaser
    EXPECT_EQ(released.size(), 1u);
    // Clearing the cache entry makes require search again, and now the loader finds nothing
    // because the releaser erased the source.
    Run("package.loaded.good = nil");
    EXPECT_NE(ErrorOf("require 'good'").find("module 'good' not found"), std::string::npos);
}

TEST_F(EnvTest, LoaderAndReleaserExceptionsBecomeRequireErrors) {
    env.AddLoader([](std::string_view) -> std::optional<Chunk> {
        throw std::runtime_error("LuaManager.luaCustomLoader is null.");
    });
    EXPECT_NE(ErrorOf("require 'main'").find("LuaManager.luaCustomLoader is null."), std::string::npos);
    EXPECT_EQ(Top(), 0);
}

TEST_F(EnvTest, PathLookup) {
    Run("CV = {Lua = {LuaManager = {}}} LoopManager = {update = function(t, f, u) return t + f + u end} x = 5");
    EXPECT_TRUE(env.GetTable("CV.Lua"));
    // The two lookups give separate handles, and equality compares the Lua table behind them.
    EXPECT_TRUE(env.GetTable("CV.Lua") == env.GetTable("CV.Lua"));
    EXPECT_FALSE(env.GetTable("CV.Lua") == env.GetTable("CV"));
    EXPECT_FALSE(env.GetTable("CV.Nope.Deeper"));
    // x is the number 5, so the path breaks at a value that is not a table. That gives an empty
    // result, as a missing name does, not an exception.
    EXPECT_FALSE(env.GetTable("x.y"));
    auto update = env.GetFunction<double(float, int, float)>("LoopManager.update");
    ASSERT_TRUE(update);
    EXPECT_DOUBLE_EQ(update(0.5f, 2, 0.25f), 2.75);
    EXPECT_FALSE(env.GetFunction<void()>("LoopManager.missing"));
    EXPECT_FALSE(env.GetFunction<void()>("x"));
}

TEST_F(EnvTest, FunctionFailureAsResultOrException) {
    Run("function fail(x) error('bad ' .. x) end function text() return 'a' end");
    auto fail = env.GetFunction<void(int)>("fail");
    auto result = fail.TryCall(3);
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("bad 3"), std::string::npos);
    EXPECT_NE(result.Error().find("stack traceback"), std::string::npos);
    EXPECT_THROW(fail(3), LuaError);

    auto wrongType = env.GetFunction<int()>("text");
    // The Lua call itself succeeds here. The failure comes from converting 'a' to int, and TryCall
    // reports it the same way as a raised error.
    auto converted = wrongType.TryCall();
    ASSERT_FALSE(converted);
    EXPECT_NE(converted.Error().find("bad result (integer expected, got string)"), std::string::npos)
        << converted.Error();
    EXPECT_EQ(Top(), 0);
}

TEST_F(EnvTest, TableAccessRawAndWithMetamethods) {
    Table t = Eval<Table>("setmetatable({a = 1}, {__index = function(_, k) return k .. '!' end, __len = function() return 9 end})");
    EXPECT_EQ(t.Get<std::string>("zz"), "zz!");
    EXPECT_TRUE(t.RawGet("zz").IsNil());
    EXPECT_EQ(t.Length(), 9);
    // The raw length ignores __len and is 0, because a is a string key and nothing is stored at
    // index 1 yet.
    EXPECT_EQ(t.RawLength(), 0u);
    t.Set(1, "one");
    t.RawSet(2, std::vector<int>{1, 2});
    EXPECT_EQ(t.RawGet<std::vector<int>>(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(t.TryGet<int>("a"), 1);
    EXPECT_FALSE(t.TryGet<int>(1).has_value());
    // An empty Ref stands for nil, which Lua does not accept as a key to store under.
    EXPECT_THROW(t.RawSet(Ref(), 1), LuaError);

    std::map<std::string, int> seen;
    Table plain = Eval<Table>("{x = 1, y = 2}");
    // Lua leaves the traversal order of a table open, so the pairs go into a sorted map before
    // they are compared.
    plain.ForEach([&](const Ref& k, const Ref& v) { seen[k.As<std::string>()] = v.As<int>(); });
    EXPECT_EQ(seen, (std::map<std::string, int>{{"x", 1}, {"y", 2}}));

    Table raising = Eval<Table>("setmetatable({}, {__index = function() error('no such key') end})");
    EXPECT_THROW(raising.Get("k"), LuaError);
    EXPECT_EQ(Top(), 0);
}

TEST_F(EnvTest, FieldReadAsCallableOfGivenTypes) {
    Table cls = Eval<Table>("{ onItem = function(self, index, name) return self.base + index .. name end, base = 10 }");
    auto onItem = cls.GetFunction<std::string(Table, int, std::string)>("onItem");
    ASSERT_TRUE(onItem);
    // The function is called without a receiver, so the table is passed as self. Addition binds
    // tighter than .., so 10 + 2 is joined with x to give 12x.
    EXPECT_EQ(onItem(cls.Clone(), 2, "x"), "12x");
    EXPECT_FALSE(cls.GetFunction<void()>("base"));
    EXPECT_FALSE(cls.GetFunction<void()>("missing"));
}

TEST_F(EnvTest, RefsGoInertWhenTheEnvIsGone) {
    auto table = env.NewTable();
    auto fn = std::move(env.DoString("return function() return 1 end").at(0));
    Function<int()> call(std::move(fn));
    env.Dispose();
    EXPECT_FALSE(table);
    EXPECT_FALSE(call);
    EXPECT_THROW(call(), LuaError);
    EXPECT_FALSE(call.TryCall());
    EXPECT_THROW(table.Get("x"), LuaError);
    EXPECT_TRUE(table.ref().IsNil());
    // Tick and a second Dispose must tolerate an environment that is already disposed.
    env.Tick();
    env.Dispose();
}

// The checks a call makes before it reaches Lua, each with its own text; none leaves anything
// on the stack.
TEST_F(EnvTest, CallsRefuseEmptyGoneAndForeignValues) {
    Run("function selfOf(self) return tostring(self) end");
    auto selfOf = env.GetFunction<std::string(const Table&)>("selfOf");
    Env other;
    Function<std::string(const Table&)> gone(std::move(other.DoString("return function() return 'x' end").at(0)));
    Table foreign = other.NewTable();
    EXPECT_EQ(selfOf(Table()), "nil");  // an empty table passes nil

    // The order of the cases matters: the last one disposes the other environment, after which
    // foreign would be inert and could no longer show the foreign-value error.
    const struct {
        const char* what;
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {"empty", [] { Function<void()>()(); }, "lua: empty function"},
        {"foreign", [&] { selfOf(foreign); }, "lua: a Ref of another environment"},
        {"gone", [&] { other.Dispose(); gone(Table()); }, "lua: the function's environment is gone"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " was called";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.text) << c.what;
        }
        EXPECT_EQ(Top(), 0) << c.what;
    }
}

TEST_F(EnvTest, RefsDroppedOnOtherThreadsAreReleasedAtTheNextTick) {
    const int before = LiveRegistryEntries();
    std::vector<Ref> refs;
    // The temporary table handle dies in each round and the clone stays, so the live count grows
    // by exactly 64.
    for (int i = 0; i < 64; ++i) refs.push_back(env.NewTable().ref().Clone());
    EXPECT_EQ(LiveRegistryEntries(), before + 64);
    std::thread worker([moved = std::move(refs)]() mutable { moved.clear(); });
    worker.join();
    // The count has not moved although the handles are gone: a Lua state must not be touched from
    // two threads at once, so the entries wait for Tick on the owning thread.
    EXPECT_EQ(LiveRegistryEntries(), before + 64);
    env.Tick();
    EXPECT_EQ(LiveRegistryEntries(), before);
}

TEST_F(EnvTest, TickPacesCollectionToWhatTheFrameAllocated) {
    lua_State* L = env.State();
    // A finalizer that counts finished collection cycles and re-arms itself.
    Run(R"(
        cycles = 0
        local function arm() setmetatable({}, { __gc = function() cycles = cycles + 1 arm() end }) end
        arm()
    )");
    // With automatic collection stopped, a change in cycles below can be put down to Tick and not
    // to an allocation.
    lua_gc(L, LUA_GCSTOP);  // only the frame's steps collect from here
    Run("function frame() local t = {} for i = 1, 200 do t[i] = { i, tostring(i) } end end");
    auto frame = env.GetFunction<void()>("frame");
    // Deals with what the setup allocated, so that the 100 ticks below start from an idle state.
    env.Tick();
    const int cyclesBefore = env.Global().Get<int>("cycles");
    for (int i = 0; i < 100; ++i) env.Tick();
    EXPECT_EQ(env.Global().Get<int>("cycles"), cyclesBefore) << "an idle frame runs no collection";

    const int kb = lua_gc(L, LUA_GCCOUNT);
    // A frame leaves 200 small tables and their strings behind. LUA_GCCOUNT is in KiB, so the
    // limit below allows 4 MiB of growth against about 60 MiB allocated.
    for (int i = 0; i < 2000; ++i) {  // about 60 MiB of garbage
        frame();
        env.Tick();
    }
    EXPECT_GT(env.Global().Get<int>("cycles"), cyclesBefore);
    EXPECT_LT(lua_gc(L, LUA_GCCOUNT), kb + 4096) << "the frames' steps keep up with their garbage";
    lua_gc(L, LUA_GCRESTART);
}

TEST_F(EnvTest, RefDroppedOnAnotherThreadAfterDisposeIsIgnored) {
    Ref ref = env.NewTable().ref().Clone();
    env.Dispose();
    // The handle now has no state to give its entry back to, so Reset and the following Tick must
    // both cope with that.
    std::thread worker([moved = std::move(ref)]() mutable { moved.Reset(); });
    worker.join();
    env.Tick();
}

}  // namespace
}  // namespace engine::lua::testing
