/*
 * Creates a Lua state, prepares it inside a protected call, and closes it again, with bookkeeping
 * shared through one EnvCore. Entry points reach the state through State(), which throws once the
 * environment is disposed, while Tick and Dispose simply return. Chunks are compiled by LoadChunk,
 * then either wrapped in a typed call or run by DoString, and Lua errors on these paths come back
 * to C++ as LuaError. Tick keeps a heap baseline between frames to decide how much collection a
 * frame owes.
 */
#include "engine/lua/Env.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/lua/Sandbox.h"

namespace engine::lua {

int CreateEventProxyMeta(lua_State* L);

namespace {

int Panic(lua_State* L) {
    Debug::LogError(std::string("lua: unprotected error: ") + ErrorText(L, -1));
    return 0;  // Lua aborts
}

// The values are weak, so an entry here does not keep its object alive. Returns a registry
// reference to the table.
int NewWeakTable(lua_State* L) {
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Runs as a C function under ProtectedCall, so an error raised here, out of memory included,
// reaches the constructor as a status instead of Panic.
int Setup(lua_State* L) {
    EnvCore* core = EnvCore::From(L);
    OpenSafeLibraries(L);
    InstallSearchers(L);
    core->identityCache = NewWeakTable(L);
    lua_newtable(L);
    core->handleCaches = luaL_ref(L, LUA_REGISTRYINDEX);
    core->eventProxyMeta = CreateEventProxyMeta(L);
    return 0;
}

// Looks up one key per dot-separated part: "CV.Lua" reads "CV" from the globals, then "Lua" from
// that result. A parent that is neither table nor userdata ends the walk with nil. An empty path
// still makes one pass and looks up the empty key.
int WalkPath(lua_State* L) {
    std::size_t size = 0;
    const char* path = lua_tolstring(L, 1, &size);
    lua_pushglobaltable(L);
    const char* start = path;
    const char* end = path + size;
    while (start <= end) {
        const char* dot = start;
        while (dot < end && *dot != '.') ++dot;
        int type = lua_type(L, -1);
        if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushlstring(L, start, static_cast<std::size_t>(dot - start));
        lua_gettable(L, -2);
        lua_remove(L, -2);
        start = dot + 1;
    }
    return 1;
}

}  // namespace

Env::Env() : m_Core(std::make_shared<EnvCore>()) {
    lua_State* L = luaL_newstate();
    if (!L) throw std::runtime_error("lua: cannot create a state");
    *static_cast<EnvCore**>(lua_getextraspace(L)) = m_Core.get();
    m_Core->L = L;
    m_Core->alive = true;
    m_Core->owner = std::this_thread::get_id();
    lua_atpanic(L, Panic);
    lua_pushcfunction(L, Setup);
    if (ProtectedCall(L, 0, 0) != LUA_OK) {
        // The text is copied before Dispose closes the state that holds it. Dispose has to be
        // called here because a throwing constructor does not run the destructor.
        std::string message = ErrorText(L, -1);
        Dispose();
        throw std::runtime_error("lua: setup failed: " + message);
    }
}

Env::~Env() { Dispose(); }

void Env::Dispose() {
    if (!Alive()) return;
    assert(m_Core->OnOwnerThread());
    lua_State* L = m_Core->L;
    m_Core->Close();  // from here every Ref is inert, also those the finalizers drop
    lua_close(L);
    m_Core->L = nullptr;
    // Cleared only after lua_close, since finalizers run in there and the members tables point at
    // entries the types own.
    m_Core->types.Clear();
    m_Core->loaders.clear();
    m_Core->releaser = nullptr;
    m_Core->nativeModules.clear();
}

lua_State* Env::State() const {
    if (!Alive()) throw LuaError("lua: the environment is disposed");
    assert(m_Core->OnOwnerThread());
    return m_Core->L;
}

namespace {
// Lua reports whole kilobytes and the remainder separately: 3 and 100 give 3 * 1024 + 100 = 3172
// bytes.
std::size_t HeapBytes(lua_State* L) {
    return static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT)) * 1024 + static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB));
}
// Below one of Lua's own steps of allocation a frame adds no step; above the cap the
// allocation-driven collector takes the rest, so no frame runs a long one.
constexpr std::size_t kFrameStepMinBytes = 8 * 1024;
constexpr std::size_t kFrameStepMaxBytes = 256 * 1024;
}  // namespace

void Env::Tick() {
    if (!Alive()) return;
    m_Core->DrainReleases();
    // The collector already steps as the heap grows; a frame only pays forward the bytes
    // allocated since its last step, so a frame that allocated nothing collects nothing.
    lua_State* L = m_Core->L;
    const std::size_t heap = HeapBytes(L);
    if (heap < m_Core->gcBaseline) {  // a collection freed memory since: nothing owed
        m_Core->gcBaseline = heap;
        return;
    }
    const std::size_t owed = heap - m_Core->gcBaseline;
    // The baseline stays put here, so small amounts add up: at 5 KB a frame the first frame skips
    // and the second owes 10 KB and steps.
    if (owed < kFrameStepMinBytes) return;
    lua_gc(L, LUA_GCSTEP, static_cast<int>(std::min(owed, kFrameStepMaxBytes) / 1024));
    // Measured again after the step, so the next frame is charged only for growth from this point.
    m_Core->gcBaseline = HeapBytes(L);
}

void Env::AddNativeModule(std::string name, lua_CFunction opener) {
    // Called only for its checks; the returned state is not needed.
    State();
    m_Core->nativeModules[std::move(name)] = opener;
}

void Env::AddLoader(Loader loader) {
    State();
    if (loader) m_Core->loaders.push_back(std::move(loader));
}

void Env::SetReleaser(Releaser releaser) {
    State();
    m_Core->releaser = std::move(releaser);
}

Ref Env::LoadChunk(std::string_view bytes, std::string_view chunkName, const Table& env) {
    lua_State* L = State();
    StackGuard guard(L);
    std::string name(chunkName);
    if (luaL_loadbufferx(L, bytes.data(), bytes.size(), name.c_str(), "t") != LUA_OK) {
        std::string message = ErrorText(L, -1);
        lua_pop(L, 1);
        throw LuaError(message);
    }
    if (env) {
        Stack<Table>::Push(L, env);
        // Upvalue 1 of a loaded chunk is its _ENV, so global names in the chunk resolve in the
        // given table. On failure lua_setupvalue leaves the value on the stack, hence the pop.
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return Ref::Pop(L);
}

std::vector<Ref> Env::DoString(std::string_view bytes, std::string_view chunkName, const Table& env) {
    Ref chunk = LoadChunk(bytes, chunkName, env);
    lua_State* L = m_Core->L;
    StackGuard guard(L);
    const int base = lua_gettop(L);
    lua_pushcfunction(L, Traceback);
    chunk.Push(L);
    if (lua_pcall(L, 0, LUA_MULTRET, base + 1) != LUA_OK) {
        std::string message = ErrorText(L, -1);
        lua_settop(L, base);
        throw LuaError(message);
    }
    std::vector<Ref> results;
    const int top = lua_gettop(L);
    // The traceback handler sits at base + 1 and results start at base + 2. With base 0 and two
    // results, top is 3 and slots 2 and 3 are read.
    results.reserve(static_cast<std::size_t>(top - base - 1));
    for (int i = base + 2; i <= top; ++i) results.push_back(Ref::FromStack(L, i));
    lua_settop(L, base);
    return results;
}

Result<std::vector<Ref>> Env::TryDoString(std::string_view bytes, std::string_view chunkName, const Table& env) noexcept {
    try {
        return Result<std::vector<Ref>>::Success(DoString(bytes, chunkName, env));
    } catch (const std::exception& e) {
        return Result<std::vector<Ref>>::Failure(e.what());
    }
}

Table Env::Global() const {
    lua_State* L = State();
    lua_pushglobaltable(L);
    return Table(Ref::Pop(L));
}

Table Env::NewTable() {
    lua_State* L = State();
    lua_newtable(L);
    return Table(Ref::Pop(L));
}

Ref Env::GetPath(std::string_view path) const {
    lua_State* L = State();
    StackGuard guard(L);
    lua_pushcfunction(L, WalkPath);
    lua_pushlstring(L, path.data(), path.size());
    // Protected because the lookups in WalkPath can run __index metamethods, which may raise.
    if (ProtectedCall(L, 1, 1) != LUA_OK) {
        std::string message = ErrorText(L, -1);
        lua_pop(L, 1);
        throw LuaError(message);
    }
    return Ref::Pop(L);
}

// A missing path or a value of another type gives an empty Table, but an error raised during the
// walk still throws.
Table Env::GetTable(std::string_view path) const {
    Ref value = GetPath(path);
    return value.Type() == LUA_TTABLE ? Table(std::move(value)) : Table();
}

}  // namespace engine::lua
