/*
 * Builds text from a format with numbered placeholders, and turns floating-point values into text
 * through std::to_chars, which ignores the locale.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string FormatArgsSpan(std::string_view format, const std::string_view* args, std::size_t count) {
    std::string out;
    out.reserve(format.size() + 16 * count);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and no argument is
        // inserted.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c == '{') {
            std::size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view inner = format.substr(i + 1, close - i - 1);
                // "{1:F2}": the argument arrives as text already, so the format part is dropped.
                if (auto colon = inner.find(':'); colon != std::string_view::npos) inner = inner.substr(0, colon);
                std::size_t index = 0;
                auto [ptr, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
                // The whole index must parse and be in range. With two arguments, "{5}" or "{1x}"
                // falls through: the brace is copied here and the rest follows as ordinary
                // characters.
                if (ec == std::errc() && ptr == inner.data() + inner.size() && !inner.empty() && index < count) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

namespace {
template <typename F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Gives the shortest text that reads back to the same value of type F, so 0.1f prints "0.1";
    // widened to double first, it would print "0.10000000149011612".
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("NaN");
}
}  // namespace

std::string ToString(double value) { return Shortest(value); }
std::string ToString(float value) { return Shortest(value); }

std::string ToFixed(double value, int decimals) {
    if (std::isnan(value) || std::isinf(value)) return ToString(value);
    // The largest double has 309 integer digits; with sign and point that leaves room for 89
    // decimals. Text that does not fit comes back empty.
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

std::string ToString(const std::exception& e) { return e.what(); }

}  // namespace engine
