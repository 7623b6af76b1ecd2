#include "engine/core/Debug.h"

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
struct HandlerSlot {
    std::mutex lock;
    std::shared_ptr<ILogHandler> handler = Debug::DefaultLogHandler();
};
HandlerSlot& Slot() {
    static HandlerSlot s_Slot;
    return s_Slot;
}
}  // namespace

std::shared_ptr<ILogHandler> Debug::DefaultLogHandler() {
    static const std::shared_ptr<ILogHandler> s_Console = std::make_shared<ConsoleLogHandler>();
    return s_Console;
}

std::shared_ptr<ILogHandler> Debug::GetLogHandler() {
    HandlerSlot& slot = Slot();
    std::lock_guard lock(slot.lock);
    return slot.handler;
}

void Debug::SetLogHandler(std::shared_ptr<ILogHandler> handler) {
    auto next = handler ? std::move(handler) : DefaultLogHandler();
    HandlerSlot& slot = Slot();
    std::lock_guard lock(slot.lock);
    slot.handler.swap(next);
}

void Debug::Write(LogType type, std::string_view message) {
    auto handler = GetLogHandler();
    if (handler && handler->IsEnabled(type)) handler->LogMessage(type, message);
}

}  // namespace engine
