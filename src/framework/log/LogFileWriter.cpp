#include "framework/log/LogFileWriter.h"

#include <cerrno>
#include <cstring>

namespace CV::Log {

LogFileWriter::LogFileWriter(std::filesystem::path file, std::function<void(const std::string&)> onError)
    : m_File(std::move(file)), m_OnError(std::move(onError)) {
    m_Thread = std::thread([this] { Run(); });
}

LogFileWriter::~LogFileWriter() { Stop(); }

void LogFileWriter::Enqueue(std::string line) {
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping) return;
        m_Queue.push_back(std::move(line));
    }
    m_Wake.notify_one();
}

void LogFileWriter::FlushAndClose() {
    std::unique_lock lock(m_Mutex);
    m_CloseRequested = true;
    m_Wake.notify_one();
    m_Idle.wait_for(lock, std::chrono::seconds(2), [this] { return m_Queue.empty() && !m_Busy && !m_CloseRequested; });
}

void LogFileWriter::Stop(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(m_Mutex);
        if (!m_Thread.joinable()) return;
        // Lines queued before the stop are still written, within the time allowed.
        m_Idle.wait_for(lock, timeout, [this] { return m_Queue.empty() && !m_Busy; });
        m_Stopping = true;
        m_Queue.clear();
    }
    m_Wake.notify_one();
    m_Thread.join();
}

std::size_t LogFileWriter::writtenLines() const {
    std::lock_guard lock(m_Mutex);
    return m_Written;
}

bool LogFileWriter::WriteBatch(std::vector<std::string>& batch) {
    if (batch.empty()) return true;
    if (!m_Out) {
        std::error_code ec;
        if (m_File.has_parent_path()) std::filesystem::create_directories(m_File.parent_path(), ec);
        // Append: a second run in the same second must not overwrite the first one's lines.
        m_Out = std::fopen(m_File.c_str(), "ab");
        if (!m_Out) {
            if (m_OnError) m_OnError("cannot open log file " + m_File.string() + ": " + std::strerror(errno));
            return false;
        }
    }
    for (const std::string& line : batch) {
        std::fwrite(line.data(), 1, line.size(), m_Out);
        std::fputc('\n', m_Out);
    }
    if (std::fflush(m_Out) != 0 && m_OnError) m_OnError("cannot write log file " + m_File.string());
    return true;
}

void LogFileWriter::Run() {
    std::vector<std::string> batch;
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty() || m_CloseRequested; });
        if (m_Stopping) break;
        batch.swap(m_Queue);
        bool close = m_CloseRequested;
        m_Busy = true;
        lock.unlock();
        WriteBatch(batch);
        std::size_t n = batch.size();
        batch.clear();
        if (close && m_Out) {
            std::fclose(m_Out);
            m_Out = nullptr;
        }
        lock.lock();
        m_Written += n;
        m_Busy = false;
        if (close && m_Queue.empty()) m_CloseRequested = false;
        m_Idle.notify_all();
    }
    lock.unlock();
    if (m_Out) {
        std::fclose(m_Out);
        m_Out = nullptr;
    }
}

}  // namespace CV::Log
