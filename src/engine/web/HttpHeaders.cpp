/*
 * Stores headers in arrival order and finds them by a linear scan that ignores ASCII case.
 */
#include "engine/web/HttpHeaders.h"

#include <algorithm>

namespace engine::web {

namespace {
// Only A to Z are folded, so the comparison does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void HttpHeaders::Set(std::string name, std::string value) {
    for (auto& [n, v] : m_Entries) {
        if (HeaderNameEquals(n, name)) {
            // Only the first match changes; its stored spelling stays, and so do later duplicates
            // from Add.
            v = std::move(value);
            return;
        }
    }
    m_Entries.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Add(std::string name, std::string value) { m_Entries.emplace_back(std::move(name), std::move(value)); }

// The view points into the stored entry, so changing the list can invalidate it. Has tells an
// empty value from an absent one.
std::string_view HttpHeaders::Get(std::string_view name) const {
    for (const auto& [n, v] : m_Entries) {
        if (HeaderNameEquals(n, name)) return v;
    }
    return {};
}

bool HttpHeaders::Has(std::string_view name) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const auto& e) { return HeaderNameEquals(e.first, name); });
}

}  // namespace engine::web
