#pragma once
// Shared pieces of the outside services' SDK boundaries: event property values, the call
// record the stand-ins keep, and the thread on which a stand-in answers asynchronous calls.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace engine::sdk {

using PropertyValue = std::variant<std::string, bool, std::int64_t, double>;
// Kept in the order the properties were added.
using Properties = std::vector<std::pair<std::string, PropertyValue>>;

const PropertyValue* FindProperty(const Properties& properties, const std::string& key);
std::string PropertyToString(const PropertyValue& value);

// One call made into a stand-in: its name and its arguments as text.
struct SdkCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const SdkCall&) const = default;
};
// Readable in test failures.
std::ostream& operator<<(std::ostream& out, const SdkCall& call);

// Any thread may record; readers get a copy.
class CallRecord {
public:
    void Add(std::string name, std::vector<std::string> args = {});
    std::vector<SdkCall> Calls() const;
    std::vector<std::string> Names() const;
    void Clear();

private:
    mutable std::mutex m_Lock;
    std::vector<SdkCall> m_Calls;
};

// A thread of its own on which a stand-in runs its answers, one after another.
class AnswerThread {
public:
    AnswerThread();
    ~AnswerThread();
    AnswerThread(const AnswerThread&) = delete;
    AnswerThread& operator=(const AnswerThread&) = delete;

    void Post(std::function<void()> work);
    // Blocks until every answer posted so far has run.
    void Drain();

private:
    void Run();
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Queue;
    bool m_Busy = false;
    bool m_Stop = false;
    std::thread m_Thread;
};

// The process-wide instance of one SDK boundary, replaceable by the host and by tests.
template <typename T>
class SdkSlot {
public:
    static std::shared_ptr<T> Get() {
        std::lock_guard lock(s_Lock);
        return s_Instance;
    }
    static void Set(std::shared_ptr<T> instance) {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(s_Lock);
            old = std::exchange(s_Instance, std::move(instance));
        }
    }

private:
    static inline std::mutex s_Lock;
    static inline std::shared_ptr<T> s_Instance;
};

}  // namespace engine::sdk
