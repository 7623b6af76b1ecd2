#pragma once
// The client's face to the localisation system: a key's text in the default or another
// collection, the locale choice (kept in the preference store), locale-change callbacks,
// global text variables and the reset after new content arrived. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/localization/FormatValue.h"
#include "engine/localization/Locale.h"
#include "engine/localization/StringTable.h"

namespace CV {

class CvLocalizeUtil {
public:
    using Args = std::vector<engine::localization::FormatValue>;
    using LocaleChangedCallback = engine::Delegate<void(const engine::localization::Locale&)>;
    static constexpr const char* kNotFoundFormat = "Localization key {0} Not Found";

    static std::string GetLocalizeString(const std::string& key, const Args& args = {});
    static std::string GetLocalizeStringByTableAndKey(const std::string& collection, const std::string& key,
                                                      const Args& args = {});
    static std::string GetLocalizeStringToUpper(const std::string& key, const Args& args = {});

    static void LoadLocale(const std::string& code);
    static std::string GetPlayerPrefLocaleKey();
    static void AddLocaleChangedCallback(LocaleChangedCallback callback);
    static void SetGlobalVariable(const std::string& name, const std::string& key);
    static bool CheckSystemLanguageIsValid();
    static void ClearLocalization();

    // The looked-up tables of the current locale; a null table is a collection the locale lacks.
    static const std::map<std::string, std::shared_ptr<const engine::localization::StringTable>>& tableDict();

    // Forgets everything, the locale-change subscription included (teardown, tests).
    static void Reset();

private:
    static void SetUp();
    static std::shared_ptr<const engine::localization::StringTable> TableOf(const std::string& collection);
};

}  // namespace CV
