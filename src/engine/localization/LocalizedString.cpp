/*
 * Resolves a table and entry reference to text in the selected locale and passes it through the
 * smart formatter with its arguments and local variables.
 */
#include "engine/localization/LocalizedString.h"

#include "engine/core/Format.h"
#include "engine/localization/LocalizationSettings.h"

namespace engine::localization {

bool LocalizedString::SetReference(std::string table, std::string entry) {
    if (table == m_Table && entry == m_Entry) return false;
    m_Table = std::move(table);
    m_Entry = std::move(entry);
    // Called after both fields are set, because the handler may read the new text at once.
    if (m_Changed) m_Changed();
    return true;
}

std::string LocalizedString::ResolvedTable() const {
    return m_Table.empty() ? LocalizationSettings::GetStringDatabase().DefaultTable() : m_Table;
}

std::string LocalizedString::GetLocalizedString(int depth) const {
    if (m_Entry.empty()) return {};
    std::string table = ResolvedTable();
    auto strings = LocalizationSettings::GetStringDatabase().GetTable(table, LocalizationSettings::SelectedLocale());
    const std::string* text = strings ? strings->GetEntry(m_Entry) : nullptr;
    // A missing table and a missing entry both end here, with the resolved table name in the
    // message.
    if (!text) return Format("No translation found for '{0}' in {1}", m_Entry, table);
    return LocalizationSettings::GetSmartFormatter().Format(*text, m_Arguments, &m_Locals, depth);
}

}  // namespace engine::localization
