#pragma once
// The texts of one table collection in one locale.
//
// Content form: a "json" data asset at the address "<collection>_<locale code>" ("UI_en",
// "UI_zh-Hans") holding
//   {"entries": {"loading_tip": "Loading...", "welcome": "Welcome, {0}!"}}
// Every entry is a smart-format text. Entries that are not texts are skipped with a warning.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::localization {

class StringTable {
public:
    StringTable(std::string collection, std::string localeCode)
        : m_Collection(std::move(collection)), m_LocaleCode(std::move(localeCode)) {}

    // Null with error for data that is not of the form above.
    static std::shared_ptr<StringTable> FromJson(const nlohmann::json& data, std::string collection, std::string localeCode,
                                                 std::string& error);

    const std::string& TableCollectionName() const { return m_Collection; }
    const std::string& LocaleCode() const { return m_LocaleCode; }
    // Null when the table has no entry for the key.
    const std::string* GetEntry(std::string_view key) const;
    void AddEntry(std::string key, std::string text) { m_Entries[std::move(key)] = std::move(text); }
    std::size_t size() const { return m_Entries.size(); }

private:
    std::string m_Collection;
    std::string m_LocaleCode;
    std::map<std::string, std::string, std::less<>> m_Entries;
};

}  // namespace engine::localization
