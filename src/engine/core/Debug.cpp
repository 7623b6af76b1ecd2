#include "engine/core/Debug.h"

#include <atomic>
#include <cstdint>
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
// Bumped under the slot's lock on every change; a thread's copy is current while it matches.
std::atomic<std::uint64_t> s_Generation{1};
// Each thread's copy of the handler, so that asking whether a type is on takes no lock. The
// raw pointer and generation are trivial, so the fast path needs no thread-local set-up.
thread_local std::uint64_t t_Generation = 0;
thread_local ILogHandler* t_Handler = nullptr;
thread_local std::shared_ptr<ILogHandler> t_Owned;

[[gnu::noinline]] void Refresh() {
    HandlerSlot& slot = Slot();
    std::lock_guard lock(slot.lock);
    t_Owned = slot.handler;
    t_Handler = t_Owned.get();
    t_Generation = s_Generation.load(std::memory_order_relaxed);
}
}  // namespace

bool Debug::Enabled(LogType type) {
    if (t_Generation != s_Generation.load(std::memory_order_acquire)) [[unlikely]] Refresh();
    return t_Handler && t_Handler->IsEnabled(type);
}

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
    s_Generation.fetch_add(1, std::memory_order_release);
}

void Debug::Write(LogType type, std::string_view message) {
    if (!Enabled(type)) return;
    auto handler = GetLogHandler();
    if (handler && handler->IsEnabled(type)) handler->LogMessage(type, message);
}

}  // namespace engine
