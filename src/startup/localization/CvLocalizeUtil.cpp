/*
 * Looks up translations by collection and key, formats them when arguments are given, and switches
 * the selected locale. A lookup runs SetUp first, which ties the cache to locale changes and
 * installs the formatter, and then TableOf, which fills the cache on demand. The cache holds
 * tables of one locale at a time, so it has to be emptied when the locale changes. The shared
 * state has no lock, so calls must not overlap across threads.
 */
#include "startup/localization/CvLocalizeUtil.h"

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "engine/localization/TextCase.h"
#include "startup/localization/ByteFormatter.h"

namespace CV {

using namespace engine::localization;

namespace {
std::map<std::string, std::shared_ptr<const StringTable>> s_TableDict;
std::string s_PlayerPrefLocaleKey;
bool s_SetUp = false;
// ClearCache builds a new delegate on each call; this shared key lets Remove in Reset match the
// one added in SetUp.
const engine::DelegateKey kClearKey = engine::DelegateKey::Unique();

engine::Delegate<void(const Locale&)> ClearCache() {
    return engine::Delegate<void(const Locale&)>([](const Locale&) { s_TableDict.clear(); }, kClearKey);
}
}  // namespace

// The cache is emptied on every locale change before any callback runs, so a callback
// that looks texts up gets the new locale's.
void CvLocalizeUtil::SetUp() {
    if (s_SetUp) return;
    s_SetUp = true;
    LocalizationSettings::SelectedLocaleChanged().Add(ClearCache());
    RegisterLocalizeFormatter();
}

std::shared_ptr<const StringTable> CvLocalizeUtil::TableOf(const std::string& collection) {
    auto it = s_TableDict.find(collection);
    if (it != s_TableDict.end()) return it->second;
    auto table = LocalizationSettings::GetStringDatabase().GetTable(collection, LocalizationSettings::SelectedLocale());
    // A null table is stored as well, so a collection that was not found is not asked for again
    // until the cache is emptied.
    s_TableDict[collection] = table;
    return table;
}

std::string CvLocalizeUtil::GetLocalizeString(const std::string& key, const Args& args) {
    return GetLocalizeStringByTableAndKey(LocalizationSettings::GetStringDatabase().DefaultTable(), key, args);
}

std::string CvLocalizeUtil::GetLocalizeStringByTableAndKey(const std::string& collection, const std::string& key, const Args& args) {
    SetUp();
    auto table = TableOf(collection);
    const std::string* entry = table ? table->GetEntry(key) : nullptr;
    // A missing table and a missing key give the same result: a visible text naming the key, never
    // an empty string.
    if (!entry) return engine::Format(kNotFoundFormat, key);
    // Without arguments the entry is returned raw, so any placeholders in it stay as written.
    if (args.empty()) return *entry;
    return LocalizationSettings::GetSmartFormatter().Format(*entry, args);
}

std::string CvLocalizeUtil::GetLocalizeStringToUpper(const std::string& key, const Args& args) {
    return ToUpper(GetLocalizeString(key, args));
}

void CvLocalizeUtil::LoadLocale(const std::string& code) {
    SetUp();
    // Loops over a copy, so handlers that run during the locale change cannot disturb the
    // iteration. A code that matches no locale changes nothing and saves nothing.
    for (const Locale& locale : std::vector<Locale>(LocalizationSettings::AvailableLocales())) {
        if (locale.Identifier().Code() != code) continue;
        std::string key = GetPlayerPrefLocaleKey();
        // The key is empty when no start-up selector reads the preferences; the locale then
        // changes without being saved.
        if (!key.empty()) {
            engine::PlayerPrefs::SetString(key, code);
            engine::PlayerPrefs::Save();
        }
        // Synchronous loading is switched on just for this selection, and the earlier setting is
        // put back afterwards.
        bool previous = LocalizationSettings::InitializeSynchronously();
        LocalizationSettings::SetInitializeSynchronously(true);
        LocalizationSettings::SetSelectedLocale(locale);
        LocalizationSettings::SetInitializeSynchronously(previous);
    }
}

std::string CvLocalizeUtil::GetPlayerPrefLocaleKey() {
    // An empty result is not remembered, so the selectors are searched again next time. If several
    // match, the last one's key is kept.
    if (s_PlayerPrefLocaleKey.empty())
        for (const auto& selector : LocalizationSettings::StartupLocaleSelectors())
            if (auto* pref = dynamic_cast<PlayerPrefLocaleSelector*>(selector.get())) s_PlayerPrefLocaleKey = pref->PlayerPreferenceKey();
    return s_PlayerPrefLocaleKey;
}

void CvLocalizeUtil::AddLocaleChangedCallback(LocaleChangedCallback callback) {
    // SetUp must come first, so that the cache-clearing handler is added ahead of this callback.
    SetUp();
    LocalizationSettings::SelectedLocaleChanged().Add(std::move(callback));
}

void CvLocalizeUtil::SetGlobalVariable(const std::string& name, const std::string& key) {
    auto group = LocalizationSettings::GetSmartFormatter().GetGroup("global");
    // The variable must already exist in the "global" group as a localised string; a missing
    // group, a missing name or another type ends in the logged error.
    auto* variable = group ? group->FindAs<LocalizedStringVariable>(name) : nullptr;
    if (!variable) {
        engine::Debug::LogFormat(engine::LogType::Error, "Localization: the global variable {0} is not a localised string.", name);
        return;
    }
    variable->String().SetTableEntryReference(key);
}

bool CvLocalizeUtil::CheckSystemLanguageIsValid() {
    for (const auto& selector : LocalizationSettings::StartupLocaleSelectors())
        if (auto* system = dynamic_cast<SystemLocaleSelector*>(selector.get()))
            return !system->GetStartupLocale(LocalizationSettings::AvailableLocales()).IsEmpty();
    return false;
}

void CvLocalizeUtil::ClearLocalization() {
    s_TableDict.clear();
    // Forgetting the key makes the next save read it from the selectors again.
    s_PlayerPrefLocaleKey.clear();
    LocalizationSettings::ResetState();
}

const std::map<std::string, std::shared_ptr<const StringTable>>& CvLocalizeUtil::tableDict() { return s_TableDict; }

void CvLocalizeUtil::Reset() {
    LocalizationSettings::SelectedLocaleChanged().Remove(ClearCache());
    // Lets the next lookup run SetUp again. The formatter stays registered, which is harmless
    // because registering checks for it first.
    s_SetUp = false;
    s_TableDict.clear();
    s_PlayerPrefLocaleKey.clear();
}

}  // namespace CV
