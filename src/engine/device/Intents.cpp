/*
 * Records started activities and opened URLs in one process-wide state, and builds content and
 * file URIs from paths. Starts and opens only append, so both lists keep call order until Reset
 * replaces the whole state, SDK level included.
 */
#include "engine/device/Intents.h"

namespace engine::device {

namespace {
constexpr int kDefaultSdkLevel = 30;

struct State {
    int sdkLevel = kDefaultSdkLevel;
    std::vector<Intent> started;
    std::vector<std::string> opened;
};
State& S() {
    static State s;
    return s;
}

// Keeps the path apart from what precedes it: "a/b.apk" becomes "/a/b.apk", "/a" is unchanged and
// an empty path becomes "/".
std::string WithLeadingSlash(std::string_view path) {
    std::string out;
    if (path.empty() || path.front() != '/') out.push_back('/');
    out.append(path);
    return out;
}
}  // namespace

int Intents::SdkLevel() { return S().sdkLevel; }
void Intents::SetSdkLevel(int level) { S().sdkLevel = level; }

std::string Intents::GetUriForFile(std::string_view authority, std::string_view path) {
    return "content://" + std::string(authority) + WithLeadingSlash(path);
}

std::string Intents::UriFromFile(std::string_view path) { return "file://" + WithLeadingSlash(path); }

void Intents::StartActivity(const Intent& intent) { S().started.push_back(intent); }
void Intents::OpenURL(std::string_view url) { S().opened.emplace_back(url); }

const std::vector<Intent>& Intents::startedActivities() { return S().started; }
const std::vector<std::string>& Intents::openedUrls() { return S().opened; }
void Intents::Reset() { S() = State{}; }

}  // namespace engine::device
