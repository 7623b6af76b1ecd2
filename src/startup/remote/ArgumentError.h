#pragma once
// A refused argument of a call the scripts make, naming the parameter.
#include <stdexcept>
#include <string>

namespace Corvane::Addressable {

class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"), m_Message(message), m_ParamName(std::move(paramName)) {}
    const std::string& Message() const { return m_Message; }
    const std::string& ParamName() const { return m_ParamName; }

private:
    std::string m_Message;
    std::string m_ParamName;
};

}  // namespace Corvane::Addressable
