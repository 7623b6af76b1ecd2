#pragma once
// A language the game's texts are available in, named by its identifier code ("en", "zh-Hans",
// "pt-BR").
#include <string>
#include <string_view>

namespace engine::localization {

class LocaleIdentifier {
public:
    LocaleIdentifier() = default;
    explicit LocaleIdentifier(std::string code) : m_Code(std::move(code)) {}
    const std::string& Code() const { return m_Code; }
    bool operator==(const LocaleIdentifier& other) const { return m_Code == other.m_Code; }

private:
    std::string m_Code;
};

class Locale {
public:
    Locale() = default;
    Locale(std::string code, std::string name) : m_Identifier(std::move(code)), m_Name(std::move(name)) {}
    const LocaleIdentifier& Identifier() const { return m_Identifier; }
    const std::string& LocaleName() const { return m_Name; }
    bool IsEmpty() const { return m_Identifier.Code().empty(); }
    bool operator==(const Locale& other) const { return m_Identifier == other.m_Identifier; }

private:
    LocaleIdentifier m_Identifier;
    std::string m_Name;
};

// Codes compare without regard to case, and "_" stands for "-" ("en_US" is "en-US").
bool SameLocaleCode(std::string_view a, std::string_view b);
// The language part of a code: "en" of "en-US"; the code itself when it has no region.
std::string_view LanguageOf(std::string_view code);

}  // namespace engine::localization
