/*
 * Keeps the process-wide nesting limit for JSON and reads one string member of an object without
 * building a tree. PeekTopLevelString runs the parser over PeekSax, whose callbacks return false
 * to stop it early. A stop is therefore no sign of failure, and the result is taken from the
 * handler's value.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<int> s_MaxDepth{JsonLimits::kDefaultMaxDepth};
}

int JsonLimits::MaxDepth() { return s_MaxDepth.load(std::memory_order_relaxed); }

// Values below 1 become 1, which still admits a flat top-level array or object.
void JsonLimits::SetMaxDepth(int depth) { s_MaxDepth.store(std::max(depth, 1), std::memory_order_relaxed); }

JsonTooDeep::JsonTooDeep(int limit) : std::runtime_error("JSON nested deeper than " + std::to_string(limit) + " levels") {}

namespace {
// Stops the parse once the member is read; values before it are only scanned.
struct PeekSax : nlohmann::json_sax<nlohmann::json> {
    std::string_view wanted;
    int depth = 0;
    bool atKey = false;
    bool done = false;
    std::optional<std::string> value;

    // Called for values other than strings, and before a container opens. At the wanted member it
    // stops the parse with value still empty, since that member is not a string.
    bool Value() {
        if (depth == 1 && atKey) return done = true, false;
        return true;
    }
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& s) override {
        if (depth == 1 && atKey) {
            value = std::move(s);
            return done = true, false;
        }
        return true;
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        if (!Value()) return false;
        ++depth;
        return true;
    }
    bool key(string_t& k) override {
        // Only keys of the outermost object count. With "id" wanted, {"a":{"id":"x"},"id":"y"}
        // meets the inner key at depth 2, ignores it and yields y.
        if (depth == 1) atKey = k == wanted;
        return true;
    }
    // Closing the outermost object brings depth to 0 and ends the scan.
    bool end_object() override { return --depth > 0; }
    bool start_array(std::size_t) override {
        // A top-level array is no object: stop at once.
        if (depth == 0 || !Value()) return false;
        ++depth;
        return true;
    }
    bool end_array() override {
        --depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};
}  // namespace

std::optional<std::string> PeekTopLevelString(std::string_view text, std::string_view key) {
    PeekSax sax;
    sax.wanted = key;
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return sax.value;
}

}  // namespace engine
