/*
 * Turns command-line words into an Options value, starting from default folders that explicit
 * options then override. ParseOptions walks the words once, and the first bad one ends it with a
 * message in error. When an option is repeated, the last value wins.
 */
#include "Options.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace app {

namespace fs = std::filesystem;

fs::path DefaultContentFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "content";
    // Goes up two levels from the executable: /opt/cv/bin/cvclient gives /opt/cv/content.
    return exe.parent_path().parent_path() / "content";
}

fs::path DefaultDataFolder() {
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "cvclient";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/cvclient";
    return fs::path(".cvclient");
}

namespace {
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12x" parses as 12 but stops at the x, so it is refused.
    // Empty text fails through ec.
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    o.content = DefaultContentFolder();
    o.data = DefaultDataFolder();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return nullptr;
            }
            // Moves i onto the value, so the loop's own step then passes it. The value is taken as
            // it stands, even if it begins with two dashes.
            return &args[++i];
        };
        if (a == "--content") {
            auto v = value(); if (!v) return std::nullopt;
            o.content = *v;
        } else if (a == "--data") {
            auto v = value(); if (!v) return std::nullopt;
            o.data = *v;
        } else if (a == "--frames") {
            auto v = value(); if (!v) return std::nullopt;
            long long n = 0;
            if (!ParseNumber(*v, n) || n < 0) { error = "--frames takes a whole number, not " + *v; return std::nullopt; }
            o.frames = n;
        } else if (a == "--dt") {
            auto v = value(); if (!v) return std::nullopt;
            double d = 0;
            // Accepts values above 0 up to and including 10. Writing !(d > 0) also refuses nan,
            // which from_chars can parse and which would pass a plain d <= 0 test.
            if (!ParseNumber(*v, d) || !(d > 0) || d > 10) { error = "--dt takes seconds above 0, not " + *v; return std::nullopt; }
            o.dt = d;
        } else if (a == "--screen") {
            auto v = value(); if (!v) return std::nullopt;
            auto x = v->find('x');
            int w = 0, h = 0;
            // Splits at the first x: "1080x1920" gives 1080 and 1920, while "1080x1920x2" fails
            // because the second part is not wholly a number.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) || w <= 0 ||
                h <= 0) {
                error = "--screen takes WIDTHxHEIGHT, not " + *v;
                return std::nullopt;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--render-record") {
            auto v = value(); if (!v) return std::nullopt;
            if (v->empty()) { error = "--render-record takes a file name"; return std::nullopt; }
            o.renderRecord = *v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
