#pragma once
// Named values a smart-format text may read: a localised string's own variables, and the
// formatter's persistent groups ("{global.playerName}").
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/localization/FormatValue.h"

namespace engine::localization {

class IVariable {
public:
    virtual ~IVariable() = default;
    // depth counts nested formatting, so a variable whose text reads itself ends.
    virtual FormatValue GetSourceValue(int depth) const = 0;
};

class StringVariable final : public IVariable {
public:
    explicit StringVariable(std::string value = {}) : m_Value(std::move(value)) {}
    const std::string& Value() const { return m_Value; }
    void SetValue(std::string value) { m_Value = std::move(value); }
    FormatValue GetSourceValue(int) const override { return FormatValue(m_Value); }

private:
    std::string m_Value;
};

class VariablesGroup {
public:
    void Add(std::string name, std::shared_ptr<IVariable> variable) { m_Variables[std::move(name)] = std::move(variable); }
    bool Remove(std::string_view name);
    // Null when the group has no variable of that name.
    IVariable* Find(std::string_view name) const;
    template <typename T>
    T* FindAs(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    bool empty() const { return m_Variables.empty(); }

private:
    std::map<std::string, std::shared_ptr<IVariable>, std::less<>> m_Variables;
};

}  // namespace engine::localization
