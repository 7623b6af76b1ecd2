#pragma once
// The localisation system's state: the available locales, the start-up selectors, the
// selected locale and its change event, the string database and the smart formatter.
//
// The selected locale is chosen on first use: the first selector that names an available
// locale wins, else the first available locale. Selecting another locale drops the tables
// of the old one and announces the change once the system has re-initialised: at once when
// InitializeSynchronously is on, otherwise at the content system's next update (the
// frame after). Only the latest of several quick changes is announced.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/localization/LocaleSelectors.h"
#include "engine/localization/SmartFormatter.h"
#include "engine/localization/StringDatabase.h"

namespace engine::localization {

struct LocalizationConfig {
    std::vector<Locale> locales;
    std::vector<std::shared_ptr<IStartupLocaleSelector>> startupSelectors;
    std::string defaultTable;
};

class LocalizationSettings {
public:
    // Replaces the configuration and resets the state (extensions and groups stay).
    static void Configure(LocalizationConfig config);

    static const std::vector<Locale>& AvailableLocales();
    static const std::vector<std::shared_ptr<IStartupLocaleSelector>>& StartupLocaleSelectors();
    // The available locale with exactly that code; empty when none.
    static Locale GetLocale(const std::string& code);

    static const Locale& SelectedLocale();
    static void SetSelectedLocale(const Locale& locale);
    static Event<const Locale&>& SelectedLocaleChanged();

    static bool InitializeSynchronously();
    static void SetInitializeSynchronously(bool value);

    static StringDatabase& GetStringDatabase();
    static SmartFormatter& GetSmartFormatter();

    // Forgets the tables and the selected locale; both are chosen and loaded again on use.
    static void ResetState();
    // Forgets everything, handlers, extensions and groups included (teardown, tests).
    static void Shutdown();

private:
    static void AnnounceChange(const Locale& locale);
};

}  // namespace engine::localization
