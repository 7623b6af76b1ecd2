#pragma once
// Failures of calls into Lua: offered both as an exception and as a result value.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::lua {

// A Lua error seen from C++; what() is the Lua message with its traceback.
class LuaError : public std::runtime_error {
public:
    explicit LuaError(const std::string& message) : std::runtime_error(message) {}
};

template <typename T>
class Result {
public:
    static Result Success(T value) { Result r; r.m_Value.emplace(std::move(value)); return r; }
    static Result Failure(std::string error) { Result r; r.m_Error = std::move(error); return r; }

    bool Ok() const { return m_Value.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return m_Error; }
    T& Value() { ThrowIfFailed(); return *m_Value; }
    const T& Value() const { ThrowIfFailed(); return *m_Value; }
    T ValueOr(T fallback) const { return m_Value ? *m_Value : std::move(fallback); }

private:
    void ThrowIfFailed() const { if (!m_Value) throw LuaError(m_Error); }
    std::optional<T> m_Value;
    std::string m_Error;
};

template <>
class Result<void> {
public:
    static Result Success() { return Result(); }
    static Result Failure(std::string error) { Result r; r.m_Failed = true; r.m_Error = std::move(error); return r; }

    bool Ok() const { return !m_Failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return m_Error; }
    void Value() const { if (m_Failed) throw LuaError(m_Error); }

private:
    bool m_Failed = false;
    std::string m_Error;
};

}  // namespace engine::lua
