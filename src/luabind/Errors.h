#pragma once
// The error kinds the bindings raise, with the wording scripts and logs expect.
#include <stdexcept>
#include <string>

namespace CV::Lua {

// A bad argument; the text names the parameter after the message.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, const std::string& paramName)
        : std::invalid_argument(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"), m_ParamName(paramName) {}
    const std::string& paramName() const { return m_ParamName; }

private:
    std::string m_ParamName;
};

// A missing argument, named by paramName.
class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(const std::string& paramName) : ArgumentError("Value cannot be null.", paramName) {}
};

// Something that had to exist was missing.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace CV::Lua
