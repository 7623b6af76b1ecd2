/*
 * Gives the fuzz targets one shared World, made by the first Setup call and kept until the process
 * ends, when an exit hook removes its scratch folder. The other helpers write a file under a
 * folder made on demand, or abort with a message.
 */
#include "support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace fuzz {

namespace {

class SilentLog final : public engine::ILogHandler {
public:
    void LogMessage(engine::LogType, std::string_view) override {}
    bool IsEnabled(engine::LogType) const override { return false; }
};

struct World {
    std::filesystem::path root;
    engine::Player player;

    World() {
        std::random_device rd;
        // Two random numbers in the name keep fuzz processes running side by side out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() / ("cvfuzz-" + std::to_string(rd()) + std::to_string(rd()));
        engine::Debug::SetLogHandler(std::make_shared<SilentLog>());
        engine::Application::SetFolders(root / "app", root / "data");
        // Both paths are asked for only after SetFolders, which sets the folders they belong to.
        std::filesystem::create_directories(engine::Application::builtinPath());
        std::filesystem::create_directories(engine::Application::persistentDataPath());
    }
};

// Never destroyed: the engine's own statics may be gone by then. Only the folder goes.
World* s_World = nullptr;

void RemoveScratch() {
    // With an error code, a folder that cannot be removed does not throw during exit.
    std::error_code ec;
    std::filesystem::remove_all(s_World->root, ec);
}

}  // namespace

const std::filesystem::path& Setup() {
    if (!s_World) {
        s_World = new World();
        std::atexit(RemoveScratch);
    }
    return s_World->root;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Broken(std::string_view what) {
    std::fprintf(stderr, "reader broke its promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzz
