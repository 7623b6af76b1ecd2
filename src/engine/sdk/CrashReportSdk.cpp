/*
 * Records crash-report calls as text and imitates a capture by running the registered extras
 * handler on the answer thread while the caller waits for its map.
 */
#include "engine/sdk/CrashReportSdk.h"

#include <future>

namespace engine::sdk {

bool RecordingCrashReportSdk::IsInitialized() {
    record.Add("IsInitialized");
    return initialized;
}
void RecordingCrashReportSdk::EnableExceptionHandler() { record.Add("EnableExceptionHandler"); }
void RecordingCrashReportSdk::SetUserId(const std::string& userId) { record.Add("SetUserId", {userId}); }
void RecordingCrashReportSdk::SetScene(int sceneId) { record.Add("SetScene", {std::to_string(sceneId)}); }
void RecordingCrashReportSdk::AddSceneData(const std::string& key, const std::string& value) {
    record.Add("AddSceneData", {key, value});
}
void RecordingCrashReportSdk::SetLogCallbackExtrasHandler(ExtrasHandler handler) {
    record.Add("SetLogCallbackExtrasHandler");
    std::lock_guard lock(m_Lock);
    m_Extras = std::move(handler);
}
void RecordingCrashReportSdk::PrintLog(CrashLogSeverity severity, const std::string& message) {
    // The severity is recorded as its number, so Error appears as "2".
    record.Add("PrintLog", {std::to_string(static_cast<int>(severity)), message});
}

std::map<std::string, std::string> RecordingCrashReportSdk::Capture() {
    ExtrasHandler handler;
    {
        std::lock_guard lock(m_Lock);
        // Copied out so that the handler runs without m_Lock and may itself register another one.
        handler = m_Extras;
    }
    if (!handler) return {};
    std::promise<std::map<std::string, std::string>> result;
    auto future = result.get_future();
    // The lambda borrows this frame's locals, which get() below keeps in place by blocking. Call
    // Capture from a thread other than the answer thread, which would wait for itself.
    m_Thread.Post([&] {
        try {
            result.set_value(handler());
        } catch (...) {
            // Hands the exception to the caller; the worker would otherwise swallow it and get()
            // would never return.
            result.set_exception(std::current_exception());
        }
    });
    return future.get();
}

}  // namespace engine::sdk
