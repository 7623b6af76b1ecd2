#pragma once
// The render record: one JSON line per frame of what every camera and canvas would draw,
// written at the end of the frame. `cvclient --render-record FILE` turns it on; tests read
// the same lines. Other modules add their frame state to the line through sections.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Player;
}

namespace engine::render {

class RenderRecord {
public:
    // Opens (truncates) the file and joins the player's end of frame; false with a reason
    // when the file cannot be opened.
    static bool Start(const std::filesystem::path& file, Player& player, std::string& error);
    // Flushes and closes the file; the player's step goes.
    static void Stop();
    static bool active();

    // The line of the current frame, as Start writes it.
    static nlohmann::json FrameLine();

    // A field of its own on every line ("globals", "lights" ...); a section that throws is
    // logged and left out of that line.
    static void AddSection(std::string key, std::function<nlohmann::json()> section);
    static void RemoveSection(const std::string& key);

    // A float as the shortest decimal that reads back to the same float (null when not finite).
    static nlohmann::json Number(float value);
};

}  // namespace engine::render
