#pragma once
// Header lists with case-insensitive names, as HTTP compares them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::web {

bool HeaderNameEquals(std::string_view a, std::string_view b);

class HttpHeaders {
public:
    // Replaces an existing header of the same name.
    void Set(std::string name, std::string value);
    // Keeps earlier headers of the same name (response headers may repeat).
    void Add(std::string name, std::string value);
    // The first value of the name; empty when absent.
    std::string_view Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    void Clear() { m_Entries.clear(); }
    bool empty() const { return m_Entries.empty(); }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_Entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_Entries;
};

}  // namespace engine::web
