/*
 * Compares locale codes character by character and cuts out their language part, without
 * allocating.
 */
#include "engine/localization/Locale.h"

#include <cctype>

namespace engine::localization {

namespace {
char Fold(char c) {
    if (c == '_') return '-';
    // The cast matters: tolower is undefined for negative char values.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

bool SameLocaleCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

std::string_view LanguageOf(std::string_view code) {
    // The first separator decides, so "zh-Hans-CN" gives "zh".
    std::size_t cut = code.find_first_of("-_");
    return cut == std::string_view::npos ? code : code.substr(0, cut);
}

}  // namespace engine::localization
