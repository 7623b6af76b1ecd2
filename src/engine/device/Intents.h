#pragma once
// The platform's activity launcher: intents that open a page or hand a file to the package
// installer, and the URL opener. This host has no activities, so every start is recorded and
// the host or a test decides what the device reports (its SDK level).
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

struct Intent {
    static constexpr std::string_view kActionView = "android.intent.action.VIEW";
    static constexpr int kFlagGrantReadUriPermission = 0x00000001;
    static constexpr int kFlagActivityNewTask = 0x10000000;

    std::string action;
    int flags = 0;
    std::string data;      // the URI
    std::string type;      // the MIME type
    std::string packageName;  // set by SetClassName: the activity that must handle it
    std::string className;

    void SetFlags(int value) { flags = value; }
    void AddFlags(int value) { flags |= value; }
    void SetDataAndType(std::string uri, std::string mimeType) {
        data = std::move(uri);
        type = std::move(mimeType);
    }
    void SetClassName(std::string package, std::string activity) {
        packageName = std::move(package);
        className = std::move(activity);
    }
};

class Intents {
public:
    // The device's SDK level (the platform's Build.VERSION.SDK_INT).
    static int SdkLevel();
    static void SetSdkLevel(int level);

    // A content URI that a file provider under `authority` grants for `path`.
    static std::string GetUriForFile(std::string_view authority, std::string_view path);
    // A plain file URI.
    static std::string UriFromFile(std::string_view path);

    static void StartActivity(const Intent& intent);
    static void OpenURL(std::string_view url);

    // What was started or opened since the last Reset, oldest first.
    static const std::vector<Intent>& startedActivities();
    static const std::vector<std::string>& openedUrls();
    static void Reset();
};

}  // namespace engine::device
