#pragma once
// How the start-up locale is chosen: the settings ask their selectors in order and take the
// first available locale one of them names.
#include <functional>
#include <string>
#include <vector>

#include "engine/localization/Locale.h"

namespace engine::localization {

// The available locale of that code, else the first one of its language; empty when none.
Locale FindLocale(const std::vector<Locale>& available, std::string_view code);

class IStartupLocaleSelector {
public:
    virtual ~IStartupLocaleSelector() = default;
    // Empty when this selector names no available locale.
    virtual Locale GetStartupLocale(const std::vector<Locale>& available) = 0;
    // A locale was chosen at start-up or selected later.
    virtual void OnLocaleSelected(const Locale&) {}
};

// Reads the locale code stored under its preference key and writes the selected one back.
class PlayerPrefLocaleSelector final : public IStartupLocaleSelector {
public:
    static constexpr const char* kDefaultKey = "selected-locale";
    explicit PlayerPrefLocaleSelector(std::string key = kDefaultKey) : m_Key(std::move(key)) {}
    const std::string& PlayerPreferenceKey() const { return m_Key; }
    Locale GetStartupLocale(const std::vector<Locale>& available) override;
    void OnLocaleSelected(const Locale& locale) override;

private:
    std::string m_Key;
};

// The device's language ("en-US", "zh-Hans"); injectable, by default read from the process
// environment (LC_ALL, LC_MESSAGES, LANG).
class SystemLocaleSelector final : public IStartupLocaleSelector {
public:
    Locale GetStartupLocale(const std::vector<Locale>& available) override;

    static std::string SystemLanguage();
    static void SetSystemLanguageSource(std::function<std::string()> source);
};

}  // namespace engine::localization
