#pragma once
// The Lua environment: owns the lua_State and everything bound to it. Main thread only
// (the thread that created it), except that Refs may be dropped on any thread.
//   Env env;
//   env.AddLoader([&](std::string_view name) -> std::optional<Chunk> { ... });
//   env.DoString("require 'main'", "chunk");
//   auto update = env.GetFunction<void(float, int, float)>("LoopManager.update");
//   if (update) update(time, frame, unscaled);
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/lua/Class.h"
#include "engine/lua/Table.h"

namespace engine::lua {

class Env {
public:
    Env();
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Closes the state; every Ref, Table and Function of it goes inert. Idempotent.
    void Dispose();
    bool Alive() const { return m_Core && m_Core->alive; }
    lua_State* State() const;

    // Once per frame: releases the Refs dropped on other threads, then a GC step sized to what
    // the frame allocated (none when it allocated little).
    void Tick();

    // `require(name)` opens these first, by name.
    void AddNativeModule(std::string name, lua_CFunction opener);
    // Consulted by `require` after the native modules, in the order added; the first
    // that returns bytes supplies the module (compiled as text under "@" + name).
    void AddLoader(Loader loader);
    // Called with the module name once a loader's bytes have compiled, before the chunk
    // runs; not on a syntax error. Replaces the previous releaser.
    void SetReleaser(Releaser releaser);

    // Runs a text chunk (bytecode is refused) with an optional environment table.
    // Throws LuaError with the message and traceback.
    std::vector<Ref> DoString(std::string_view bytes, std::string_view chunkName = "chunk",
                              const Table& env = Table());
    Result<std::vector<Ref>> TryDoString(std::string_view bytes, std::string_view chunkName = "chunk",
                                         const Table& env = Table()) noexcept;
    // Compiles a text chunk into a typed call (nothing runs yet).
    template <typename R = void>
    Function<R()> Load(std::string_view bytes, std::string_view chunkName = "chunk", const Table& env = Table()) {
        return Function<R()>(LoadChunk(bytes, chunkName, env));
    }

    Table Global() const;
    Table NewTable();
    // Dotted global path ("CV.Lua", "LoopManager.update"); nil when any part is missing.
    Ref GetPath(std::string_view path) const;
    Table GetTable(std::string_view path) const;
    template <typename Sig>
    Function<Sig> GetFunction(std::string_view path) const {
        Ref value = GetPath(path);
        return value.Type() == LUA_TFUNCTION ? Function<Sig>(std::move(value)) : Function<Sig>();
    }

    // Binds T under its full name; calling it again for T returns the same type.
    template <typename T>
    ClassBuilder<T> Class(std::string_view fullName) {
        return ClassBuilder<T>(State(), detail::BeginType(State(), fullName, TypeKind::Class, typeid(T), TypeSlot<T>()));
    }
    // A value type: copied into each userdata, with fields and operators.
    template <typename T>
    ClassBuilder<T> Value(std::string_view fullName) {
        static_assert(std::is_copy_constructible_v<T>);
        return ClassBuilder<T>(State(), detail::BeginType(State(), fullName, TypeKind::Value, typeid(T), TypeSlot<T>()));
    }
    template <typename E>
    EnumBuilder<E> Enum(std::string_view fullName) {
        static_assert(std::is_enum_v<E>);
        return EnumBuilder<E>(State(), detail::BeginType(State(), fullName, TypeKind::Enum, typeid(E), TypeSlot<E>()));
    }

    const TypeRegistry& Types() const { return m_Core->types; }

private:
    Ref LoadChunk(std::string_view bytes, std::string_view chunkName, const Table& env);
    std::shared_ptr<EnvCore> m_Core;
};

}  // namespace engine::lua
