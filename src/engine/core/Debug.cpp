#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void ConsoleLogHandler::LogMessage(LogType type, std::string_view message) {
    static std::mutex s_Mutex;
    std::lock_guard lock(s_Mutex);
    FILE* out = (type == LogType::Log || type == LogType::Warning) ? stdout : stderr;
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

namespace {
std::atomic<std::shared_ptr<ILogHandler>>& HandlerSlot() {
    static std::atomic<std::shared_ptr<ILogHandler>> s_Handler{Debug::DefaultLogHandler()};
    return s_Handler;
}
}  // namespace

std::shared_ptr<ILogHandler> Debug::DefaultLogHandler() {
    static const std::shared_ptr<ILogHandler> s_Console = std::make_shared<ConsoleLogHandler>();
    return s_Console;
}

std::shared_ptr<ILogHandler> Debug::GetLogHandler() { return HandlerSlot().load(std::memory_order_acquire); }

void Debug::SetLogHandler(std::shared_ptr<ILogHandler> handler) {
    HandlerSlot().store(handler ? std::move(handler) : DefaultLogHandler(), std::memory_order_release);
}

void Debug::Write(LogType type, std::string_view message) {
    auto handler = GetLogHandler();
    if (handler && handler->IsEnabled(type)) handler->LogMessage(type, message);
}

}  // namespace engine
