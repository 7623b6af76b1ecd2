#pragma once
// Smart-format texts. A placeholder is "{selectors}", "{selectors:format}" or
// "{selectors:name(options):format}" ("{0:localize_key(tips_1)}"):
// - selectors are dot-separated: an index ("{0}") reads that argument; a name reads, in
//   order, the current value when it is a dictionary, the text's own variables, then the
//   persistent group of that name and its variable ("{global.playerName}"); later selectors
//   walk into dictionaries. "{}" is the current value.
// - name picks a formatter extension by one of its names; "{0:localize_key}" (a known name
//   and nothing after it) calls it too. Without a name the value is written as text, or,
//   when the format holds placeholders, the format is written with the value as the current
//   value ("{user:{name} ({age})}").
// - "\{", "\}" and "\\" write the character itself.
// A placeholder that cannot be read or formatted is written as it stands and logged as a
// warning; text that does not parse is returned unchanged and logged.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/FormatValue.h"
#include "engine/localization/Variables.h"

namespace engine::localization {

struct FormattingInfo {
    const FormatValue& currentValue;
    std::string_view formatterOptions;  // the text inside "( )", empty when none
    std::string_view format;            // the text after the formatter's ":", empty when none
    std::string& output;
    void Write(std::string_view text) { output.append(text); }
};

class IFormatterExtension {
public:
    virtual ~IFormatterExtension() = default;
    virtual std::vector<std::string> Names() const = 0;
    // False when the extension does not handle this value (the placeholder then fails).
    virtual bool TryEvaluateFormat(FormattingInfo& info) = 0;
};

class SmartFormatter {
public:
    static constexpr int kMaxDepth = 10;
    // Placeholders inside one placeholder's format, level by level.
    static constexpr int kMaxNesting = 64;

    // An extension whose names another one already has replaces it.
    void AddExtension(std::shared_ptr<IFormatterExtension> extension);
    IFormatterExtension* FindExtension(std::string_view name) const;

    void AddGroup(std::string name, std::shared_ptr<VariablesGroup> group);
    std::shared_ptr<VariablesGroup> GetGroup(std::string_view name) const;
    void ClearGroups() { m_Groups.clear(); }

    std::string Format(std::string_view format, const std::vector<FormatValue>& args, const VariablesGroup* locals = nullptr,
                       int depth = 0) const;

private:
    friend struct Evaluator;
    std::vector<std::shared_ptr<IFormatterExtension>> m_Extensions;
    std::map<std::string, std::shared_ptr<VariablesGroup>, std::less<>> m_Groups;
};

}  // namespace engine::localization
