/*
 * Keeps the localisation state in one object built on first use and picks the start-up locale only
 * when somebody asks for the selected one or sets another. A selection goes to the string database
 * first, then to the selectors and the change event, either at once or through a deferred call.
 * The change serial ties a deferred call to the selection that queued it, so a later selection or
 * a reset makes it do nothing.
 */
#include "engine/localization/LocalizationSettings.h"

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"

namespace engine::localization {

namespace {
struct State {
    LocalizationConfig config;
    Locale selected;
    bool chosen = false;
    bool initializeSynchronously = false;
    int changeSerial = 0;
    Event<const Locale&> changed;
    StringDatabase database;
    SmartFormatter formatter;
};
State& S() {
    static State s;
    return s;
}

void ChooseStartupLocale() {
    auto& s = S();
    // Set before the selectors run, so one that reads SelectedLocale gets the current value
    // instead of starting the choice again. With no locales configured it also stays set, and the
    // selection stays empty until a reset.
    s.chosen = true;
    for (const auto& selector : s.config.startupSelectors) {
        if (!selector) continue;
        Locale found;
        Guarded([&] { found = selector->GetStartupLocale(s.config.locales); });
        if (!found.IsEmpty()) {
            s.selected = found;
            break;
        }
    }
    if (s.selected.IsEmpty() && !s.config.locales.empty()) {
        Debug::LogWarning("Localization: no start-up selector named an available locale; the first one is used.");
        s.selected = s.config.locales.front();
    }
    if (s.selected.IsEmpty()) return;
    // Every selector hears the result, not just the one that answered, so a locale found from the
    // device's language also reaches the selector that stores it. The change event is not raised
    // for a start-up choice.
    for (const auto& selector : s.config.startupSelectors)
        if (selector) Guarded([&] { selector->OnLocaleSelected(s.selected); });
}
}  // namespace

void LocalizationSettings::Configure(LocalizationConfig config) {
    auto& s = S();
    s.config = std::move(config);
    s.database.SetDefaultTable(s.config.defaultTable);
    ResetState();
}

const std::vector<Locale>& LocalizationSettings::AvailableLocales() { return S().config.locales; }

const std::vector<std::shared_ptr<IStartupLocaleSelector>>& LocalizationSettings::StartupLocaleSelectors() {
    return S().config.startupSelectors;
}

Locale LocalizationSettings::GetLocale(const std::string& code) {
    for (const Locale& l : S().config.locales)
        if (l.Identifier().Code() == code) return l;
    return {};
}

const Locale& LocalizationSettings::SelectedLocale() {
    if (!S().chosen) ChooseStartupLocale();
    return S().selected;
}

void LocalizationSettings::SetSelectedLocale(const Locale& locale) {
    auto& s = S();
    // The start-up choice must come first: the comparison below needs a real current locale, or
    // picking the start-up locale again would count as a change.
    if (!s.chosen) ChooseStartupLocale();
    if (locale.IsEmpty() || locale == s.selected) return;
    s.selected = locale;
    // The database switches before the announcement, since handlers may read texts straight away.
    s.database.OnLocaleChanged(locale);
    int serial = ++s.changeSerial;
    if (s.initializeSynchronously) {
        AnnounceChange(locale);
        return;
    }
    content::Content::GetResourceManager().Defer([serial, locale] {
        // With the serial at 4, selecting "fr" queues 5 and then "de" queues 6; the first call
        // finds 6 and announces nothing. The locale is captured by value because the caller's
        // reference may be gone by then.
        if (S().changeSerial == serial && S().selected == locale) AnnounceChange(locale);
    });
}

void LocalizationSettings::AnnounceChange(const Locale& locale) {
    for (const auto& selector : S().config.startupSelectors)
        if (selector) Guarded([&] { selector->OnLocaleSelected(locale); });
    Guarded([&] { S().changed.Invoke(locale); });
}

Event<const Locale&>& LocalizationSettings::SelectedLocaleChanged() { return S().changed; }

bool LocalizationSettings::InitializeSynchronously() { return S().initializeSynchronously; }
void LocalizationSettings::SetInitializeSynchronously(bool value) { S().initializeSynchronously = value; }

StringDatabase& LocalizationSettings::GetStringDatabase() { return S().database; }
SmartFormatter& LocalizationSettings::GetSmartFormatter() { return S().formatter; }

void LocalizationSettings::ResetState() {
    auto& s = S();
    s.database.ResetState();
    s.selected = Locale();
    s.chosen = false;
    // Advances rather than returning to zero, so an announcement queued before the reset can never
    // match a later selection.
    ++s.changeSerial;
}

void LocalizationSettings::Shutdown() {
    auto& s = S();
    s.config = LocalizationConfig{};
    s.database = StringDatabase();
    s.formatter = SmartFormatter();
    s.changed.Clear();
    s.initializeSynchronously = false;
    ResetState();
}

}  // namespace engine::localization
