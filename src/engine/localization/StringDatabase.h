#pragma once
// String tables by collection and locale, loaded through the content system and kept until
// the locale changes or the state is reset. Lookups are synchronous: a table not yet loaded
// is loaded now (the main thread waits for it).
#include <map>
#include <memory>
#include <string>

#include "engine/localization/Locale.h"
#include "engine/localization/StringTable.h"

namespace engine::localization {

class StringDatabase {
public:
    static constexpr double kLoadTimeoutSeconds = 30.0;

    static std::string TableAddress(const std::string& collection, const std::string& localeCode) {
        return collection + "_" + localeCode;
    }

    const std::string& DefaultTable() const { return m_DefaultTable; }
    void SetDefaultTable(std::string collection) { m_DefaultTable = std::move(collection); }

    // The collection's table in the locale; null (logged once) when the content has none.
    std::shared_ptr<const StringTable> GetTable(const std::string& collection, const Locale& locale);

    // Tables of other locales are dropped (objects already handed out stay usable).
    void OnLocaleChanged(const Locale& locale);
    void ResetState() { m_Tables.clear(); }

private:
    std::shared_ptr<const StringTable> Load(const std::string& collection, const std::string& code);

    std::string m_DefaultTable;
    // Keyed by address; a null table is a collection the content lacks for that locale.
    std::map<std::string, std::pair<std::string, std::shared_ptr<const StringTable>>> m_Tables;
};

}  // namespace engine::localization
