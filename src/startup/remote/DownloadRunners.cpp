#include "startup/remote/DownloadRunners.h"

#include <algorithm>

namespace Corvane::Addressable {

DownloadRunners::DownloadRunners(std::size_t limit) : m_Limit(std::max<std::size_t>(limit, 1)) {}

DownloadRunners::~DownloadRunners() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
        m_Waiting.clear();
    }
    m_Ready.notify_all();
    for (auto& thread : m_Threads) thread.join();
}

void DownloadRunners::SetLimit(std::size_t limit) {
    {
        std::lock_guard lock(m_Mutex);
        m_Limit = std::max<std::size_t>(limit, 1);
        Grow();
    }
    m_Ready.notify_all();
}

void DownloadRunners::Submit(Job job) {
    std::lock_guard lock(m_Mutex);
    m_Waiting.push_back(std::move(job));
    Grow();
    m_Ready.notify_one();
}

void DownloadRunners::Grow() {
    // Threads still on jobs of an earlier round are not this round's.
    const std::size_t elsewhere = m_Running - m_Busy;
    const std::size_t wanted = std::min(m_Limit, m_Busy + m_Waiting.size());
    while (m_Threads.size() - elsewhere < wanted) m_Threads.emplace_back([this] { Work(); });
}

void DownloadRunners::Release() {
    std::vector<Job> dropped;
    {
        std::lock_guard lock(m_Mutex);
        dropped.assign(std::make_move_iterator(m_Waiting.begin()), std::make_move_iterator(m_Waiting.end()));
        m_Waiting.clear();
        m_Busy = 0;
        ++m_Round;
    }
    // Dropped outside the lock: a job may own the last reference to its transfer.
    dropped.clear();
}

void DownloadRunners::WaitIdle() {
    std::unique_lock lock(m_Mutex);
    m_Ended.wait(lock, [this] { return m_Running == 0; });
}

std::size_t DownloadRunners::ThreadCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Threads.size();
}

void DownloadRunners::Work() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Ready.wait(lock, [this] { return m_Stop || (!m_Waiting.empty() && m_Busy < m_Limit); });
        if (m_Stop) return;
        Job job = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        const std::uint64_t round = m_Round;
        ++m_Busy;
        ++m_Running;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        --m_Running;
        if (round == m_Round) --m_Busy;
        if (m_Running == 0) m_Ended.notify_all();
    }
}

}  // namespace Corvane::Addressable
