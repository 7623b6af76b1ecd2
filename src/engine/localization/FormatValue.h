#pragma once
// A value handed to the smart formatter: nothing, a flag, a whole or real number, a text, or
// a dictionary of named values (a named placeholder reads from it).
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine::localization {

class FormatValue;
using FormatDictionary = std::map<std::string, FormatValue, std::less<>>;

class FormatValue {
public:
    FormatValue() = default;
    FormatValue(std::nullptr_t) {}
    FormatValue(bool v) : m_Value(v) {}
    FormatValue(int v) : m_Value(static_cast<long long>(v)) {}
    FormatValue(long v) : m_Value(static_cast<long long>(v)) {}
    FormatValue(long long v) : m_Value(v) {}
    FormatValue(double v) : m_Value(v) {}
    FormatValue(float v) : m_Value(static_cast<double>(v)) {}
    FormatValue(std::string v) : m_Value(std::move(v)) {}
    FormatValue(const char* v) : m_Value(std::string(v ? v : "")) {}
    FormatValue(FormatDictionary v) : m_Value(std::make_shared<const FormatDictionary>(std::move(v))) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_Value); }
    const FormatDictionary* AsDictionary() const {
        auto* d = std::get_if<std::shared_ptr<const FormatDictionary>>(&m_Value);
        return d ? d->get() : nullptr;
    }
    // The value as text: "" for nothing and dictionaries, "True"/"False", shortest round-trip numbers.
    std::string ToText() const;

private:
    std::variant<std::monostate, bool, long long, double, std::string, std::shared_ptr<const FormatDictionary>> m_Value;
};

}  // namespace engine::localization
