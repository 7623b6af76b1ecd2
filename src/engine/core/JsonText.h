#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Limits for JSON that comes from outside (files, bundles, server replies). The parser itself
// is iterative, but dumping, comparing and walking a tree recurse once per level, so a tree
// thousands deep would overflow the stack long after parsing succeeded.
class JsonLimits {
public:
    static constexpr int kDefaultMaxDepth = 128;
    // Deepest nesting of arrays and objects accepted; the top-level value is depth 1.
    static int MaxDepth();
    static void SetMaxDepth(int depth);
};

class JsonTooDeep : public std::runtime_error {
public:
    explicit JsonTooDeep(int limit);
};

namespace detail {
template <class BasicJson>
typename BasicJson::parser_callback_t DepthCheck() {
    return [limit = JsonLimits::MaxDepth()](int depth, typename BasicJson::parse_event_t event, BasicJson&) {
        // depth counts the containers around the one that starts here.
        if ((event == BasicJson::parse_event_t::object_start || event == BasicJson::parse_event_t::array_start) && depth >= limit)
            throw JsonTooDeep(limit);
        return true;
    };
}
}  // namespace detail

// Parses outside JSON text. Throws BasicJson::parse_error for malformed text and JsonTooDeep
// for nesting beyond JsonLimits::MaxDepth().
template <class BasicJson = nlohmann::json>
BasicJson ParseJson(std::string_view text) {
    return BasicJson::parse(text, detail::DepthCheck<BasicJson>());
}

// The same without throwing: a discarded value, and the reason in error.
template <class BasicJson = nlohmann::json>
BasicJson ParseJson(std::string_view text, std::string& error) {
    try {
        return ParseJson<BasicJson>(text);
    } catch (const std::exception& e) {
        error = e.what();
    }
    return BasicJson(BasicJson::value_t::discarded);
}

// The string value of member `key` of a top-level JSON object, reading the text only as far
// as that member (nothing is built). Empty when the text is no object, has no such member
// before a syntax error or the end, or the member is not a string.
std::optional<std::string> PeekTopLevelString(std::string_view text, std::string_view key);

}  // namespace engine
