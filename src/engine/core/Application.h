/*
 * Holds the application's and the screen's settings as static values that the host writes and the
 * runtime reads. The setters only store: none of them calls the platform, so the host has to read
 * a changed value and act on it. SetFolders should run before the paths are used, since they start
 * out empty. There is no locking, so threads that share these values must order their own access.
 */
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/math/Rect.h"

namespace engine {

// The numbers are explicit and have gaps, with Unknown at -1, so a value can't index an array
// directly.
enum class RuntimePlatform {
    OSXEditor = 0, OSXPlayer = 1, WindowsPlayer = 2, WindowsEditor = 7, IPhonePlayer = 8, Android = 11,
    LinuxPlayer = 13, LinuxEditor = 16, WebGLPlayer = 17, Unknown = -1
};

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// Process-wide facts and switches of the running application. Every outside source is
// settable so tests and the host decide what the runtime sees.
class Application {
public:
    static bool runInBackground() { return s_RunInBackground; }
    static void set_runInBackground(bool v) { s_RunInBackground = v; }
    static int targetFrameRate() { return s_TargetFrameRate; }
    static void set_targetFrameRate(int v) { s_TargetFrameRate = v; }
    static bool isDebugBuild() { return s_DebugBuild; }
    static void set_isDebugBuild(bool v) { s_DebugBuild = v; }

    // Asks the host to quit after the current frame.
    static void Quit(int exitCode = 0) {
        // Only records the wish; the host finds it by polling quitRequested. The latest call wins:
        // Quit(3) followed by Quit() leaves exit code 0.
        s_QuitRequested = true;
        s_ExitCode = exitCode;
    }
    static bool quitRequested() { return s_QuitRequested; }
    static int exitCode() { return s_ExitCode; }
    // Resets the exit code too, so an earlier code can't leak into a later quit.
    static void ClearQuitRequest() { s_QuitRequested = false; s_ExitCode = 0; }

    static RuntimePlatform platform() { return s_Platform; }
    static void set_platform(RuntimePlatform p) { s_Platform = p; }
    // Depends on the platform set, not on the build: with the default LinuxPlayer it is false,
    // after set_platform(WindowsEditor) true.
    static bool isEditor() {
        return s_Platform == RuntimePlatform::OSXEditor || s_Platform == RuntimePlatform::WindowsEditor ||
               s_Platform == RuntimePlatform::LinuxEditor;
    }

    // The application data folder (the content root: builtin/ and content/ lie below it).
    static const std::filesystem::path& dataPath() { return s_DataPath; }
    // Built from the content root on each call, so it follows a later SetFolders. Before the first
    // one the root is empty and the result is the relative path "builtin".
    static std::filesystem::path builtinPath() { return s_DataPath / "builtin"; }
    static std::filesystem::path contentPath() { return s_DataPath / "content"; }
    static const std::filesystem::path& persistentDataPath() { return s_PersistentDataPath; }
    static const std::filesystem::path& cachePath() { return s_CachePath; }
    static const std::filesystem::path& prefsPath() { return s_PrefsPath; }
    // Lays out the folders of a content root and a data root.
    static void SetFolders(const std::filesystem::path& contentRoot, const std::filesystem::path& dataRoot);

    static const std::string& version() { return s_Version; }
    static void set_version(std::string v) { s_Version = std::move(v); }
    static const std::string& identifier() { return s_Identifier; }
    static void set_identifier(std::string v) { s_Identifier = std::move(v); }
    // Reports what the host last stored and probes no network; until then it claims a local
    // network.
    static NetworkReachability internetReachability() { return s_Reachability; }
    static void set_internetReachability(NetworkReachability r) { s_Reachability = r; }
    static bool isFocused() { return s_Focused; }
    // Raised once by the quit path, after the behaviours heard OnApplicationQuit.
    static Event<>& quitting() {
        // Created on the first call, so code that runs during static initialization can already
        // subscribe.
        static Event<> s_Quitting;
        return s_Quitting;
    }
    static void set_isFocused(bool v) { s_Focused = v; }

private:
    static inline bool s_RunInBackground = true;
    static inline int s_TargetFrameRate = -1;
    static inline bool s_DebugBuild = true;
    static inline bool s_QuitRequested = false;
    static inline int s_ExitCode = 0;
    static inline bool s_Focused = true;
    static inline RuntimePlatform s_Platform = RuntimePlatform::LinuxPlayer;
    static inline std::filesystem::path s_DataPath, s_PersistentDataPath, s_CachePath, s_PrefsPath;
    static inline std::string s_Version = "1.0.0";
    static inline std::string s_Identifier = "com.cv.client";
    static inline NetworkReachability s_Reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

// Keeps the device's native size apart from the current resolution. SetNativeSize sets both,
// SetResolution only the current one: after SetNativeSize(1440, 2560) and SetResolution(720,
// 1280), width is 720 and nativeWidth still 1440.
class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static int width() { return s_Width; }
    static int height() { return s_Height; }
    static float dpi() { return s_Dpi; }
    // Without a set area this is the whole current resolution, worked out on each call, so 720 by
    // 1280 gives Rect(0, 0, 720, 1280). A set area is returned unchanged and isn't rescaled when
    // the resolution changes.
    static Rect safeArea() { return s_HasSafeArea ? s_SafeArea : Rect(0, 0, static_cast<float>(s_Width), static_cast<float>(s_Height)); }
    static void set_safeArea(const Rect& r) { s_SafeArea = r; s_HasSafeArea = true; }
    // Drops only the flag; the old rectangle stays stored but is no longer returned.
    static void ClearSafeArea() { s_HasSafeArea = false; }
    static int sleepTimeout() { return s_SleepTimeout; }
    static void set_sleepTimeout(int v) { s_SleepTimeout = v; }
    // The platform's screen size (what the device has), as opposed to the current resolution.
    static void SetNativeSize(int width, int height) { s_NativeWidth = width; s_NativeHeight = height; SetResolution(width, height); }
    static int nativeWidth() { return s_NativeWidth; }
    static int nativeHeight() { return s_NativeHeight; }
    // Leaving out fullScreen switches full screen on, also when called through SetNativeSize; pass
    // fullScreen() to keep the current mode.
    static void SetResolution(int width, int height, bool fullScreen = true) {
        s_Width = width;
        s_Height = height;
        s_FullScreen = fullScreen;
    }
    static bool fullScreen() { return s_FullScreen; }
    static void set_dpi(float v) { s_Dpi = v; }

private:
    static inline int s_Width = 1080, s_Height = 1920, s_NativeWidth = 1080, s_NativeHeight = 1920;
    static inline float s_Dpi = 440;
    static inline int s_SleepTimeout = -2;  // the platform's own setting
    static inline bool s_FullScreen = true;
    static inline bool s_HasSafeArea = false;
    static inline Rect s_SafeArea;
};

}  // namespace engine
