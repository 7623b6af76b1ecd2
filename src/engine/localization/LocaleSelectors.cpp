/*
 * Picks the startup locale from a saved preference or from the system language, matched against
 * the available locales. An empty Locale means that a selector found nothing.
 */
#include "engine/localization/LocaleSelectors.h"

#include <cstdlib>

#include "engine/assets/PlayerPrefs.h"

namespace engine::localization {

Locale FindLocale(const std::vector<Locale>& available, std::string_view code) {
    if (code.empty()) return {};
    for (const Locale& l : available)
        if (SameLocaleCode(l.Identifier().Code(), code)) return l;
    // Only the requested code is shortened: "pt-BR" falls back to an available "pt", but "en" does
    // not find "en-US".
    std::string_view language = LanguageOf(code);
    for (const Locale& l : available)
        if (SameLocaleCode(l.Identifier().Code(), language)) return l;
    return {};
}

Locale PlayerPrefLocaleSelector::GetStartupLocale(const std::vector<Locale>& available) {
    if (m_Key.empty() || !PlayerPrefs::HasKey(m_Key)) return {};
    std::string code = PlayerPrefs::GetString(m_Key);
    // The saved code must match exactly, case and separator included, unlike in FindLocale.
    for (const Locale& l : available)
        if (l.Identifier().Code() == code) return l;
    return {};
}

void PlayerPrefLocaleSelector::OnLocaleSelected(const Locale& locale) {
    if (!m_Key.empty() && !locale.IsEmpty()) PlayerPrefs::SetString(m_Key, locale.Identifier().Code());
}

namespace {
std::function<std::string()>& Source() {
    static std::function<std::string()> s_Source;
    return s_Source;
}

// "en_US.UTF-8" -> "en-US"; "C" and "POSIX" name no language.
std::string FromEnvironment() {
    // The first variable that is set and not empty decides, even when it names no language; later
    // ones are then not read.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string text(value);
        // Cuts the encoding or modifier: "de_DE@euro" becomes "de_DE", and a code without either
        // stays whole.
        text = text.substr(0, text.find_first_of(".@"));
        if (text == "C" || text == "POSIX" || text.empty()) return {};
        for (char& c : text)
            if (c == '_') c = '-';
        return text;
    }
    return {};
}
}  // namespace

// A source that has been set replaces the environment entirely, even when it returns an empty
// text.
std::string SystemLocaleSelector::SystemLanguage() { return Source() ? Source()() : FromEnvironment(); }

void SystemLocaleSelector::SetSystemLanguageSource(std::function<std::string()> source) { Source() = std::move(source); }

Locale SystemLocaleSelector::GetStartupLocale(const std::vector<Locale>& available) { return FindLocale(available, SystemLanguage()); }

}  // namespace engine::localization
