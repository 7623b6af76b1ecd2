#include "framework/log/LogSystem.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "framework/GameManager.h"
#include "framework/utility/PathUtility.h"

namespace CV::Log {

namespace fs = std::filesystem;

namespace {
std::mutex s_ClockLock;
LogSystem::Clock s_Clock = [] { return std::chrono::system_clock::now(); };

std::chrono::system_clock::time_point Now() {
    std::lock_guard lock(s_ClockLock);
    return s_Clock();
}
}  // namespace

// The platform logger's handler while the system runs. Threads that still hold it after the
// end find no owner; the end waits for the ones inside the owner.
class LogSystem::Handler final : public engine::ILogHandler {
public:
    explicit Handler(LogSystem* owner) { m_Owner.Exchange(owner); }
    void LogMessage(engine::LogType type, std::string_view message) override {
        if (auto owner = m_Owner.Acquire()) owner->LogText(GetLogLevel(type), message, nullptr);
    }
    bool IsEnabled(engine::LogType type) const override {
        auto owner = m_Owner.Acquire();
        return owner && owner->IsLogLevelAllowed(GetLogLevel(type));
    }
    void Detach() { m_Owner.Exchange(nullptr); }

private:
    GuardedPointer<LogSystem> m_Owner;
};

void LogStartup::Deserialize(const nlohmann::json& data) {
    SystemStartup::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_LogEnabled", m_LogEnabled);
    Read(data, "m_LogLevel", m_LogLevel);
    Read(data, "m_WriteLogFile", m_WriteLogFile);
    Read(data, "m_LogFilePath", m_LogFilePath);
    Read(data, "m_TotalAmount", m_TotalAmount);
    Read(data, "m_ExpireDays", m_ExpireDays);
}

SystemBase* LogStartup::CreateSystem(GameManager&) {
    auto* system = SystemBase::Create<LogSystem>();
    system->Init(*this);
    return system;
}

LogSystem::LogSystem() = default;

LogSystem::~LogSystem() {
    if (m_Handler) m_Handler->Detach();
}

void LogSystem::Init(const LogStartup& startup) {
    set_logEnabled(startup.m_LogEnabled);
    set_logLevel(startup.m_LogLevel);
    m_WriteLogFile.store(startup.m_WriteLogFile);
    m_TotalAmount = startup.m_TotalAmount;
    m_ExpireDays = startup.m_ExpireDays;
    m_LogFilePath = PathUtility::GetPersistentDataPath(startup.m_LogFilePath).string();
}

void LogSystem::SetClock(Clock clock) {
    std::lock_guard lock(s_ClockLock);
    s_Clock = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
}

std::string LogSystem::FormatLocal(std::chrono::system_clock::time_point t, const char* pattern) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    if (std::chrono::system_clock::from_time_t(seconds) > t) --seconds;
    std::tm local{};
    localtime_r(&seconds, &local);
    auto fraction = std::chrono::duration_cast<std::chrono::microseconds>(t - std::chrono::system_clock::from_time_t(seconds));
    char buf[64];
    std::string p(pattern);
    if (p == "yyyyMMddHHmmss") {
        std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &local);
    } else if (p == "yyyyMMdd") {
        std::strftime(buf, sizeof buf, "%Y%m%d", &local);
    } else {
        char base[40];
        std::strftime(base, sizeof base, "%Y-%m-%d %H:%M:%S", &local);
        std::snprintf(buf, sizeof buf, "%s:%04d", base, static_cast<int>(fraction.count() / 100));
    }
    return buf;
}

std::string LogSystem::currentLogPath() const {
    std::lock_guard lock(m_WriterLock);
    return m_CurrentLogPath;
}

void LogSystem::OnStart() {
    m_Debug.store(manager && manager->debug());
    m_HostraLogHandler = engine::Debug::GetLogHandler();
    m_Handler = std::make_shared<Handler>(this);
    engine::Debug::SetLogHandler(m_Handler);
    LogManager::set_logSystem(this);
    {
        std::lock_guard lock(m_WriterLock);
        m_CurrentLogPath = (fs::path(m_LogFilePath) / (FormatLocal(Now(), kFileNameFormat) + ".log")).string();
    }
    CleanOldLogs();
}

void LogSystem::ReportOwnError(const std::string& text) const {
    // Never back into ourselves.
    if (m_HostraLogHandler) m_HostraLogHandler->LogMessage(engine::LogType::Warning, text);
}

void LogSystem::CleanOldLogs() {
    std::error_code ec;
    if (!fs::is_directory(m_LogFilePath, ec)) return;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(m_LogFilePath, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
    std::reverse(files.begin(), files.end());  // newest name first
    auto remove = [this](const fs::path& file) {
        std::error_code rc;
        if (!fs::remove(file, rc) && rc) ReportOwnError("cannot delete old log file " + file.string() + ": " + rc.message());
    };
    while (files.size() > static_cast<std::size_t>(std::max(0, m_TotalAmount))) {
        remove(files.back());
        files.pop_back();
    }
    if (files.empty()) return;
    auto cutoffTime = Now() - std::chrono::hours(24) * m_ExpireDays;
    std::string cutoff = FormatLocal(cutoffTime, "yyyyMMdd");
    while (!files.empty()) {
        std::string name = files.back().filename().string();
        if (name.size() < 8) {  // not one of ours; leave it
            files.pop_back();
            continue;
        }
        if (name.compare(0, 8, cutoff) >= 0) break;
        remove(files.back());
        files.pop_back();
    }
}

bool LogSystem::IsLogLevelAllowed(LogLevel level) const {
    if (!logEnabled()) return false;
    if (static_cast<int>(level) >= static_cast<int>(logLevel())) return true;
    return debugOn();
}

void LogSystem::LogText(LogLevel level, std::string_view text, const engine::Object*) {
    if (!IsLogLevelAllowed(level)) return;
    if (debugOn() && m_HostraLogHandler) m_HostraLogHandler->LogMessage(GetLogType(level), text);
    WriteLogFile(level, text);
}

void LogSystem::WriteLogFile(LogLevel level, std::string_view text) {
    if (!writeLogFile()) return;
    std::string line = engine::FormatArgs(kLogFormat, {LogLevelName(level), FormatLocal(Now(), "yyyy-MM-dd HH:mm:ss:ffff"), text});
    std::lock_guard lock(m_WriterLock);
    if (m_Ended || m_CurrentLogPath.empty()) return;
    if (!m_Writer)
        m_Writer = std::make_unique<LogFileWriter>(m_CurrentLogPath, [this](const std::string& e) { ReportOwnError(e); });
    m_Writer->Enqueue(std::move(line));
}

void LogSystem::set_writeLogFile(bool value) {
    m_WriteLogFile.store(value);
    if (!value) {
        std::lock_guard lock(m_WriterLock);
        if (m_Writer) m_Writer->FlushAndClose();
    }
}

void LogSystem::OnDestroyed() {
    // Both ways in are closed first; each waits for the lines already on their way.
    LogManager::Release(this);
    if (m_Handler) m_Handler->Detach();
    if (engine::Debug::GetLogHandler() == m_Handler) engine::Debug::SetLogHandler(m_HostraLogHandler);
    std::unique_ptr<LogFileWriter> writer;
    {
        std::lock_guard lock(m_WriterLock);
        m_Ended = true;
        writer = std::move(m_Writer);
    }
    if (writer) writer->Stop();  // queued lines are written, then the file closes
}

void LogManager::set_logSystem(ILogSystem* system) {
    if (s_LogSystem.Peek() == system) return;
    ILogSystem* current = s_LogSystem.Exchange(system);
    if (current) current->DisposeSystem();
}

void LogManager::Release(ILogSystem* system) { s_LogSystem.ClearIf(system); }

void RegisterLogTypes() {
    engine::AssetTypes::Register<LogStartup, SystemStartup>();
    StartupAttribute::Register(LogStartup::kTypeName, {0, false});
}

}  // namespace CV::Log
