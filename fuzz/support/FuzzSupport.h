#pragma once
// What the fuzz targets share: a silent log (the readers log every refusal), scratch
// folders set as the application's folders, and a player so objects have a scene.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process; later calls return the same root.
const std::filesystem::path& Setup();

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Ends the process with a message when a reader broke its promise (lost data, a result that
// contradicts itself): libFuzzer reports it like a crash.
[[noreturn]] void Broken(std::string_view what);

}  // namespace fuzz
