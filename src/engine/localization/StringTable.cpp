/*
 * Turns the JSON of a data asset into a table of texts, refusing data of the wrong shape but
 * tolerating single bad entries.
 */
#include "engine/localization/StringTable.h"

#include "engine/core/Debug.h"

namespace engine::localization {

std::shared_ptr<StringTable> StringTable::FromJson(const nlohmann::json& data, std::string collection, std::string localeCode,
                                                   std::string& error) {
    auto entries = data.is_object() ? data.find("entries") : data.end();
    if (!data.is_object() || entries == data.end() || !entries->is_object()) {
        error = "string table " + collection + "_" + localeCode + " has no \"entries\" object";
        return nullptr;
    }
    auto table = std::make_shared<StringTable>(std::move(collection), std::move(localeCode));
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (!it->is_string()) {
            // The names come from the table because the parameters were moved into it above.
            Debug::LogFormat(LogType::Warning, "String table {0}_{1}: entry {2} is not a text; skipped.", table->m_Collection,
                             table->m_LocaleCode, it.key());
            continue;
        }
        table->m_Entries[it.key()] = it->get<std::string>();
    }
    return table;
}

const std::string* StringTable::GetEntry(std::string_view key) const {
    auto it = m_Entries.find(key);
    // The pointer leads into the map, so it lasts only while the table does, and AddEntry for the
    // same key changes the text behind it.
    return it == m_Entries.end() ? nullptr : &it->second;
}

}  // namespace engine::localization
