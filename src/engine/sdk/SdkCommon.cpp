/*
 * Turns property values and recorded calls into text, keeps the call log and runs posted work on a
 * worker thread. The worker sleeps until there is work or a stop request, takes one item at a time
 * and runs it with the lock released. Destruction lets it finish the queue before joining.
 */
#include "engine/sdk/SdkCommon.h"

#include <ostream>
#include <sstream>

namespace engine::sdk {

// Returns the first match, or null. The pointer leads into the given list, so it lasts only until
// that list is changed or destroyed.
const PropertyValue* FindProperty(const Properties& properties, const std::string& key) {
    for (const auto& [name, value] : properties)
        if (name == key) return &value;
    return nullptr;
}

std::string PropertyToString(const PropertyValue& value) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            std::ostringstream out;
            // Enough digits to read the same double back; 0.1 becomes 0.10000000000000001.
            out.precision(17);
            out << d;
            return out.str();
        }
    };
    return std::visit(Visitor{}, value);
}

std::ostream& operator<<(std::ostream& out, const SdkCall& call) {
    out << call.name << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

void CallRecord::Add(std::string name, std::vector<std::string> args) {
    std::lock_guard lock(m_Lock);
    m_Calls.push_back({std::move(name), std::move(args)});
}

std::vector<SdkCall> CallRecord::Calls() const {
    std::lock_guard lock(m_Lock);
    return m_Calls;
}

std::vector<std::string> CallRecord::Names() const {
    std::lock_guard lock(m_Lock);
    std::vector<std::string> names;
    names.reserve(m_Calls.size());
    for (const auto& call : m_Calls) names.push_back(call.name);
    return names;
}

void CallRecord::Clear() {
    std::lock_guard lock(m_Lock);
    m_Calls.clear();
}

AnswerThread::AnswerThread() : m_Thread([this] { Run(); }) {}

AnswerThread::~AnswerThread() {
    {
        std::lock_guard lock(m_Lock);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void AnswerThread::Post(std::function<void()> work) {
    {
        std::lock_guard lock(m_Lock);
        m_Queue.push_back(std::move(work));
    }
    m_Wake.notify_one();
}

void AnswerThread::Drain() {
    std::unique_lock lock(m_Lock);
    // An empty queue is not enough, since the last item may have been taken and still be running.
    // Work on this thread must not call Drain, as m_Busy stays true until that work returns.
    m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
}

void AnswerThread::Run() {
    std::unique_lock lock(m_Lock);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
        // Tests the queue, not m_Stop, so that work posted before the stop still runs.
        if (m_Queue.empty()) return;  // stopping with nothing left
        auto work = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Busy = true;
        // Released so that the work can post more and other threads need not wait for it.
        lock.unlock();
        try {
            if (work) work();
        } catch (...) {
            // An answer's own fault must not end the thread of every later answer.
        }
        lock.lock();
        m_Busy = false;
        if (m_Queue.empty()) m_Idle.notify_all();
    }
}

}  // namespace engine::sdk
