/*
 * Takes lines from the platform logger and from the static facade through one level filter, then
 * writes them to a file and, in debug, echoes them to the handler that was installed before.
 * OnStart puts its own handler in place, installs the system in LogManager, publishes its floor
 * and fixes the file name; the first line to be written creates the file writer. Setters republish
 * the floor so that the facade can refuse lines early. OnDestroyed closes both entrances before it
 * takes the writer away.
 */
#include "framework/log/LogSystem.h"

#include <algorithm>
#include <cstring>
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
LogSystem::Clock s_Clock;
// Only a clock set by a test is called through the lock.
std::atomic<bool> s_ClockSet{false};

std::chrono::system_clock::time_point Now() {
    // The acquire pairs with the release in SetClock. The clock may be cleared between this test
    // and the lock, hence the second test below. It runs with the lock held, so a clock must not
    // call SetClock.
    if (!s_ClockSet.load(std::memory_order_acquire)) return std::chrono::system_clock::now();
    std::lock_guard lock(s_ClockLock);
    return s_Clock ? s_Clock() : std::chrono::system_clock::now();
}

// "yyyy-MM-dd HH:mm:ss:ffff" into out (at least 25 bytes); answers its length. The local
// date and time of the last second seen are kept per thread, so most lines only print the
// fraction.
std::size_t FormatLineTime(std::chrono::system_clock::time_point t, char* out) {
    struct Cached {
        std::time_t seconds = -1;
        char text[24] = {};
        std::size_t length = 0;
    };
    thread_local Cached cached;
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    // The conversion may round up; stepping back keeps the fraction below from turning negative.
    if (std::chrono::system_clock::from_time_t(seconds) > t) --seconds;
    if (seconds != cached.seconds) {
        std::tm local{};
        localtime_r(&seconds, &local);
        cached.length = std::strftime(cached.text, sizeof cached.text, "%Y-%m-%d %H:%M:%S", &local);
        cached.seconds = seconds;
    }
    // Tenths of a millisecond, 0 to 9999: 0.345678 s is 345678 microseconds, divided by 100 gives
    // 3456, printed as ":3456".
    const auto fraction =
        std::chrono::duration_cast<std::chrono::microseconds>(t - std::chrono::system_clock::from_time_t(seconds)).count() /
        100;
    std::memcpy(out, cached.text, cached.length);
    char* p = out + cached.length;
    *p++ = ':';
    const int f = static_cast<int>(fraction);
    p[0] = static_cast<char>('0' + f / 1000 % 10);
    p[1] = static_cast<char>('0' + f / 100 % 10);
    p[2] = static_cast<char>('0' + f / 10 % 10);
    p[3] = static_cast<char>('0' + f % 10);
    return cached.length + 5;
}
}  // namespace

// The platform logger's handler while the system runs. Threads that still hold it after the
// end find no owner; the end waits for the ones inside the owner.
class LogSystem::Handler final : public engine::ILogHandler {
public:
    explicit Handler(LogSystem* owner) { m_Owner.Exchange(owner); }
    void LogMessage(engine::LogType type, std::string_view message) override {
        // The guard lives until LogText returns, so Detach cannot finish while a line is still
        // inside the system. The platform passes no object, hence the null context.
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

// m_QueueBytes is not read from the data; it keeps its default unless code sets it.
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
    // Other threads may hold the shared handler longer than the system lives, so its pointer back
    // must be cleared. After OnDestroyed this only stores null again.
    if (m_Handler) m_Handler->Detach();
}

// The two setters also publish a floor, which the facade ignores until this system is installed;
// OnStart therefore publishes again.
void LogSystem::Init(const LogStartup& startup) {
    set_logEnabled(startup.m_LogEnabled);
    set_logLevel(startup.m_LogLevel);
    m_WriteLogFile.store(startup.m_WriteLogFile);
    m_TotalAmount = startup.m_TotalAmount;
    m_ExpireDays = startup.m_ExpireDays;
    m_QueueBytes = startup.m_QueueBytes;
    m_LogFilePath = PathUtility::GetPersistentDataPath(startup.m_LogFilePath).string();
}

// An empty clock brings the system clock back.
void LogSystem::SetClock(Clock clock) {
    std::lock_guard lock(s_ClockLock);
    s_Clock = std::move(clock);
    s_ClockSet.store(static_cast<bool>(s_Clock), std::memory_order_release);
}

// The pattern is compared, not parsed: two spellings are known, and anything else gives the form
// used in log lines. The fixed-width digits make name order equal time order, which CleanOldLogs
// relies on.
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
    // Must be fetched before the swap below. Echoes and own errors go straight to this handler;
    // sent through the platform logger they would come back into this system.
    m_HostraLogHandler = engine::Debug::GetLogHandler();
    m_Handler = std::make_shared<Handler>(this);
    engine::Debug::SetLogHandler(m_Handler);
    LogManager::set_logSystem(this);
    // Has to follow both the debug flag, which the floor depends on, and the installation, since
    // the facade ignores floors from a system it does not hold.
    PublishFloor();
    {
        std::lock_guard lock(m_WriterLock);
        // While this path is empty, WriteLogFile drops its lines, so no writer can start without a
        // file name.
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
        // A file that is already gone gives false without an error code, so only real failures are
        // reported.
        if (!fs::remove(file, rc) && rc) ReportOwnError("cannot delete old log file " + file.string() + ": " + rc.message());
    };
    // The oldest names sit at the back: with 12 files and an amount of 10, two go. The entry is
    // popped even if deletion fails, so the loop ends.
    while (files.size() > static_cast<std::size_t>(std::max(0, m_TotalAmount))) {
        remove(files.back());
        files.pop_back();
    }
    if (files.empty()) return;
    // With 7 days and today the 20th, the cutoff is the 13th: files named for the 13th stay, those
    // for the 12th go.
    auto cutoffTime = Now() - std::chrono::hours(24) * m_ExpireDays;
    std::string cutoff = FormatLocal(cutoffTime, "yyyyMMdd");
    while (!files.empty()) {
        std::string name = files.back().filename().string();
        if (name.size() < 8) {  // not one of ours; leave it
            files.pop_back();
            continue;
        }
        // The rest of the list sorts higher, so the first name at or past the cutoff ends the
        // search.
        if (name.compare(0, 8, cutoff) >= 0) break;
        remove(files.back());
        files.pop_back();
    }
}

void LogSystem::set_logEnabled(bool v) {
    m_LogEnabled.store(v, std::memory_order_relaxed);
    PublishFloor();
}

void LogSystem::set_logLevel(LogLevel v) {
    m_LogLevel.store(v, std::memory_order_relaxed);
    PublishFloor();
}

// Must never be stricter than IsLogLevelAllowed, or the facade would refuse lines the system
// wants. With level Warning and debug off the floor is 2: Info (1) is refused, Error (3) passes.
// Debug opens every level, but a disabled log stays shut even then.
int LogSystem::acceptFloor() const {
    if (!logEnabled()) return INT_MAX;
    if (debugOn()) return INT_MIN;
    return static_cast<int>(logLevel());
}

void LogSystem::PublishFloor() const {
    // Read and published in one step, so racing setters leave the floor of the last one.
    std::lock_guard lock(m_FloorLock);
    // LogManager takes its own floor lock inside this call; keep that order, m_FloorLock first.
    LogManager::PublishFloor(this, acceptFloor());
}

bool LogSystem::IsLogLevelAllowed(LogLevel level) const {
    if (!logEnabled()) return false;
    if (static_cast<int>(level) >= static_cast<int>(logLevel())) return true;
    return debugOn();
}

void LogSystem::LogText(LogLevel level, std::string_view text, const engine::Object*) {
    // Lines from the platform handler arrive here unfiltered, so the test is needed although the
    // facade has already made it for its own.
    if (!IsLogLevelAllowed(level)) return;
    if (debugOn() && m_HostraLogHandler) m_HostraLogHandler->LogMessage(GetLogType(level), text);
    WriteLogFile(level, text);
}

void LogSystem::WriteLogFile(LogLevel level, std::string_view text) {
    if (!writeLogFile()) return;
    // kLogFormat, put together piece by piece straight into the writer's queue.
    char time[32];
    const std::size_t timeLength = FormatLineTime(Now(), time);
    // Held through Enqueue so that OnDestroyed cannot take the writer away in mid-line. With a
    // full queue the caller waits while holding it, so ReportOwnError, which serves the writer's
    // failures, must not take this lock.
    std::lock_guard lock(m_WriterLock);
    if (m_Ended || m_CurrentLogPath.empty()) return;
    if (!m_Writer)
        m_Writer = std::make_unique<LogFileWriter>(
            m_CurrentLogPath, [this](const std::string& e) { ReportOwnError(e); }, m_QueueBytes);
    m_Writer->Enqueue({"[", LogLevelName(level), "][", std::string_view(time, timeLength), "]", text});
}

// The flag falls before the flush, so new callers already turn back in WriteLogFile. The writer
// object stays, and switching on again continues with the same path.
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
    // Put back only if ours is still installed; a handler set by someone else in the meantime
    // stays.
    if (engine::Debug::GetLogHandler() == m_Handler) engine::Debug::SetLogHandler(m_HostraLogHandler);
    std::unique_ptr<LogFileWriter> writer;
    {
        std::lock_guard lock(m_WriterLock);
        m_Ended = true;
        // Moved out under the lock but stopped after it is released, so currentLogPath and late
        // callers need not wait for the queue to drain.
        writer = std::move(m_Writer);
    }
    if (writer) writer->Stop();  // queued lines are written, then the file closes
}

void LogManager::set_logSystem(ILogSystem* system) {
    if (s_LogSystem.Get() == system) return;
    // Open while the systems change hands: the new one publishes its own floor.
    {
        std::lock_guard lock(s_FloorLock);
        s_Floor.store(kOpen, std::memory_order_relaxed);
    }
    // Runs without s_FloorLock, which is not recursive: Release and PublishFloor take it too, and
    // disposal may lead to them.
    s_LogSystem.Set(system);  // the old system is disposed once no call uses it
    {
        std::lock_guard lock(s_FloorLock);
        // A new system publishes its own floor; only an empty facade closes.
        if (!s_LogSystem.Get()) s_Floor.store(kClosed, std::memory_order_relaxed);
    }
}

void LogManager::Release(ILogSystem* system) {
    // If another system has taken over, its floor must stay as it is.
    if (!s_LogSystem.Release(system)) return;
    std::lock_guard lock(s_FloorLock);
    // Asked again under the lock, since a new system may have been installed after the release.
    if (!s_LogSystem.Get()) s_Floor.store(kClosed, std::memory_order_relaxed);
}

void LogManager::PublishFloor(const ILogSystem* system, int floor) {
    std::lock_guard lock(s_FloorLock);
    // Test and store share one lock, so a late call from a replaced system cannot overwrite its
    // successor's floor.
    if (s_LogSystem.Get() == system) s_Floor.store(floor, std::memory_order_relaxed);
}

void RegisterLogTypes() {
    engine::AssetTypes::Register<LogStartup, SystemStartup>();
    StartupAttribute::Register(LogStartup::kTypeName, {0, false});
}

}  // namespace CV::Log
