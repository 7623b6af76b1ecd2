#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::filesystem::path content;
    std::filesystem::path data;
    std::optional<long long> frames;
    std::optional<double> dt;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // --render-record FILE: one JSON line per frame of what every camera and canvas would draw.
    std::optional<std::filesystem::path> renderRecord;
};

// Parses the command line; on a bad option returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::filesystem::path DefaultContentFolder();
std::filesystem::path DefaultDataFolder();

}  // namespace app
