#pragma once
// A player with a fixed clock, temporary content and data folders and a captured log.
#include <fstream>
#include <string>

#include "engine/assets/PlayerPrefs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace testing_support {

class TestPlayer {
public:
    explicit TestPlayer(double dt = 1.0 / 60) : m_Dt(dt) {
        engine::Time::Reset();
        engine::Application::ClearQuitRequest();
        engine::Application::SetFolders(m_Root / "app", m_Root / "data");
        std::filesystem::create_directories(engine::Application::builtinPath());
        std::filesystem::create_directories(engine::Application::persistentDataPath());
        engine::PlayerPrefs::Open(engine::Application::prefsPath());
    }
    ~TestPlayer() {
        m_Player.Shutdown();
        engine::Resources::UnloadAll();
        engine::PlayerPrefs::Close();
        engine::Time::Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Player.RunFrame(m_Dt);
    }
    engine::Player& player() { return m_Player; }
    LogCapture& log() { return m_Log; }
    const std::filesystem::path& root() const { return m_Root.path(); }

    // Writes a file under the built-in asset folder ("Startup/Log.json").
    void WriteBuiltin(const std::string& relative, const std::string& text) const {
        WriteFile(engine::Application::builtinPath() / relative, text);
    }
    void WritePersistent(const std::string& relative, const std::string& text) const {
        WriteFile(engine::Application::persistentDataPath() / relative, text);
    }
    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    TempDir m_Root;
    LogCapture m_Log;
    engine::Player m_Player;
    double m_Dt;
};

}  // namespace testing_support
