/*
 * Boots the engine, steps it frame by frame and tears it down again. Client::Start sets up the
 * engine's process-wide state, creates the player and builds the first objects. RunClient then
 * paces the frames until a quit request or the frame budget ends them, and Stop undoes the set-up.
 * A held m_Player marks a started client: RunFrame does nothing without it, and Stop answers 2.
 */
#include "Host.h"

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdio>
#include <thread>

#include "Registration.h"
#include "engine/assets/AtomicFile.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/record/RenderRecord.h"
#include "engine/device/SystemInfo.h"
#include "engine/jobs/JobSystem.h"
#include "framework/GameManager.h"
#include "net/services/ServiceStandIns.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// The objects of the start scene (the UI root): every object template under builtin/Scene, in
// name order.
void LoadStartScene() {
    fs::path folder = engine::Application::builtinPath() / "Scene";
    std::error_code ec;
    // A content folder without Scene is accepted: the client starts with no scene objects and logs
    // nothing.
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no defined order, so the sort makes the creation order the same on
    // every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string text, error;
        auto tpl = engine::ReadFile(file, text) ? engine::content::GameObjectTemplate::Parse(text, file.string(), error) : nullptr;
        // One refused template is logged and skipped; the files after it still load.
        if (!tpl) {
            engine::Debug::LogFormat(engine::LogType::Error, "start scene object {0} refused: {1}", file.string(), error);
            continue;
        }
        // Like the application object, the start scene's objects outlive scene changes.
        if (engine::GameObject* object = engine::content::Instantiate(*tpl)) engine::GameObject::DontDestroyOnLoad(object);
    }
}
}  // namespace

// Defined here and not in the header, where Player is only forward declared and unique_ptr could
// not delete it.
Client::Client() = default;

Client::~Client() {
    // Covers a client dropped without Stop. Stop resets m_Player, so the teardown cannot run
    // twice.
    if (m_Player) Stop();
}

bool Client::Start(const Options& options) {
    std::error_code ec;
    if (!fs::is_directory(options.content / "builtin", ec)) {
        std::fprintf(stderr, "cvclient: content folder %s is missing or has no builtin/ folder\n", options.content.c_str());
        return false;
    }
    // A folder that already exists is no error here; ec is set only when the path cannot be made.
    fs::create_directories(options.data / "persistent", ec);
    if (ec) {
        std::fprintf(stderr, "cvclient: cannot create the data folder %s: %s\n", options.data.c_str(), ec.message().c_str());
        return false;
    }

#ifdef NDEBUG
    engine::Application::set_isDebugBuild(false);
#endif
    // Absolute paths keep both folders valid if the working directory changes later.
    engine::Application::SetFolders(fs::absolute(options.content), fs::absolute(options.data));
    // The quit request lives in static state, so one left by an earlier run in this process would
    // end this run after its first frame.
    engine::Application::ClearQuitRequest();
    engine::Screen::SetNativeSize(options.screenWidth, options.screenHeight);
    engine::PlayerPrefs::Open(engine::Application::prefsPath());
    engine::device::SystemInfo::Set(engine::device::SystemInfo::FromHost());
    CV::InstallServiceStandIns();
    RegisterAllTypes();
    ApplyPlatformSettings();

    m_Player = std::make_unique<engine::Player>();
    if (options.renderRecord) {
        std::string error;
        // The recorder is handed the player, so the player is made first. On failure m_Player is
        // reset, which keeps the destructor from calling Stop on a client that never started.
        if (!engine::render::RenderRecord::Start(*options.renderRecord, *m_Player, error)) {
            std::fprintf(stderr, "cvclient: %s\n", error.c_str());
            m_Player->Shutdown();
            m_Player.reset();
            engine::PlayerPrefs::Close();
            return false;
        }
    }
    engine::render::SortingLayer::LoadSettings();
    LoadStartScene();
    RunAfterSceneLoadHooks();
    auto* root = engine::GameObject::Create("GameManager");
    root->AddComponent<CV::GameManager>("Startup");
    engine::Debug::LogFormat(engine::LogType::Log, "cvclient started on {0}", options.content.string());
    return true;
}

void Client::RunFrame(double dt) {
    if (m_Player) m_Player->RunFrame(dt);
}

bool Client::quitRequested() const { return engine::Application::quitRequested(); }

int Client::Stop() {
    if (!m_Player) return 2;
    engine::Debug::LogFormat(engine::LogType::Log, "cvclient quits after {0} frames", engine::Time::frameCount());
    m_Player->DeliverQuit();
    // Read after DeliverQuit, so a status set while the quit is delivered still counts.
    const int exitCode = engine::Application::exitCode();
    engine::render::RenderRecord::Stop();
    // Jobs still running land their writes while the scene is still there.
    engine::jobs::JobSystem::Shutdown();
    m_Player->Shutdown();
    m_Player.reset();
    CV::RemoveServiceStandIns();
    RunTeardownHooks();
    engine::Resources::UnloadAll();
    engine::PlayerPrefs::Close();
    return exitCode;
}

int RunClient(const Options& options) {
    Client client;
    if (!client.Start(options)) return 2;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Without a budget the loop runs until a quit; with a budget of 0 no frame runs and Stop
    // follows at once.
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        double dt;
        // A fixed step never sleeps, so frames run as fast as they can.
        if (options.dt) {
            dt = *options.dt;
        } else {
            // A target of 0 or less means 60 frames a second; a target of 30 makes the wait about
            // 33.3 ms.
            int rate = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
            auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            std::this_thread::sleep_until(next);
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            // Counts from the real wake-up time, not from next, so a late frame yields a longer dt
            // and no burst of short frames to catch up.
            last = now;
        }
        client.RunFrame(dt);
        // Checked after the frame, so the frame that asks to quit still completes.
        if (client.quitRequested()) break;
    }
    return client.Stop();
}

}  // namespace app
