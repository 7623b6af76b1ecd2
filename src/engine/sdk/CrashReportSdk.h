#pragma once
// Boundary of the crash-report service's SDK.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/sdk/SdkCommon.h"

namespace engine::sdk {

enum class CrashLogSeverity { Log = 0, Warning = 1, Error = 2 };

class CrashReportSdk {
public:
    // May be called on any thread, when the SDK captures a log line or a crash.
    using ExtrasHandler = std::function<std::map<std::string, std::string>()>;

    virtual ~CrashReportSdk() = default;
    virtual bool IsInitialized() = 0;
    virtual void EnableExceptionHandler() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetScene(int sceneId) = 0;
    virtual void AddSceneData(const std::string& key, const std::string& value) = 0;
    virtual void SetLogCallbackExtrasHandler(ExtrasHandler handler) = 0;
    virtual void PrintLog(CrashLogSeverity severity, const std::string& message) = 0;

    static std::shared_ptr<CrashReportSdk> Instance() { return SdkSlot<CrashReportSdk>::Get(); }
    static void SetInstance(std::shared_ptr<CrashReportSdk> sdk) { SdkSlot<CrashReportSdk>::Set(std::move(sdk)); }
};

// Keeps every call; captures run the extras handler on the stand-in's own thread.
class RecordingCrashReportSdk : public CrashReportSdk {
public:
    bool initialized = true;

    bool IsInitialized() override;
    void EnableExceptionHandler() override;
    void SetUserId(const std::string& userId) override;
    void SetScene(int sceneId) override;
    void AddSceneData(const std::string& key, const std::string& value) override;
    void SetLogCallbackExtrasHandler(ExtrasHandler handler) override;
    void PrintLog(CrashLogSeverity severity, const std::string& message) override;

    // Runs the extras handler from the answer thread, as a capture would, and answers its map.
    std::map<std::string, std::string> Capture();

    CallRecord record;

private:
    std::mutex m_Lock;
    ExtrasHandler m_Extras;
    AnswerThread m_Thread;
};

}  // namespace engine::sdk
