#pragma once
// A reference to one entry of a table collection, with the arguments and the variables its
// smart-format text reads. The text is looked up in the selected locale each time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/localization/FormatValue.h"
#include "engine/localization/Variables.h"

namespace engine::localization {

class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry) : m_Table(std::move(table)), m_Entry(std::move(entry)) {}

    // An empty table reference means the database's default table.
    const std::string& TableReference() const { return m_Table; }
    const std::string& TableEntryReference() const { return m_Entry; }
    void SetTableReference(std::string table) { SetReference(std::move(table), m_Entry); }
    void SetTableEntryReference(std::string entry) { SetReference(m_Table, std::move(entry)); }
    // True (and the change handler called) when table or entry changed.
    bool SetReference(std::string table, std::string entry);
    bool IsEmpty() const { return m_Entry.empty(); }

    const std::vector<FormatValue>& Arguments() const { return m_Arguments; }
    void SetArguments(std::vector<FormatValue> arguments) { m_Arguments = std::move(arguments); }
    VariablesGroup& LocalVariables() { return m_Locals; }
    const VariablesGroup& LocalVariables() const { return m_Locals; }

    // The entry's text in the selected locale, smart-formatted; a message naming the entry
    // and table when there is none.
    std::string GetLocalizedString(int depth = 0) const;
    // The collection name the reference resolves to.
    std::string ResolvedTable() const;

    // The owner that shows the text hears reference changes here.
    void SetChangedHandler(std::function<void()> handler) { m_Changed = std::move(handler); }

private:
    std::string m_Table;
    std::string m_Entry;
    std::vector<FormatValue> m_Arguments;
    VariablesGroup m_Locals;
    std::function<void()> m_Changed;
};

// A variable whose value is a localised string's text ("{global.playerTitle}").
class LocalizedStringVariable final : public IVariable {
public:
    LocalizedStringVariable() = default;
    explicit LocalizedStringVariable(LocalizedString value) : m_String(std::move(value)) {}
    LocalizedString& String() { return m_String; }
    FormatValue GetSourceValue(int depth) const override { return FormatValue(m_String.GetLocalizedString(depth)); }

private:
    LocalizedString m_String;
};

}  // namespace engine::localization
