/*
 * Moves log lines from the calling threads to a file through a queue bounded in bytes. Enqueue
 * appends under m_Mutex; the writer thread swaps the whole queue for an empty buffer and writes it
 * with the mutex released, so callers do not wait for the disk unless the queue is full. m_Wake
 * rouses the writer, m_Space the callers waiting for room, and m_Idle those waiting for the queue
 * to drain.
 */
#include "framework/log/LogFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace CV::Log {

// The writer is woken early at half the limit, at most 64 KiB: a 32 KiB limit gives 16 KiB, a 1
// MiB limit gives 64 KiB.
LogFileWriter::LogFileWriter(std::filesystem::path file, std::function<void(const std::string&)> onError,
                             std::size_t maxQueuedBytes)
    : m_File(std::move(file)),
      m_OnError(std::move(onError)),
      m_MaxQueuedBytes(std::max<std::size_t>(maxQueuedBytes, 1)),
      m_WakeBytes(std::min<std::size_t>(m_MaxQueuedBytes / 2, 64 * 1024)) {
    m_Queue.reserve(std::min<std::size_t>(m_MaxQueuedBytes, 64 * 1024));
    // Started in the body, when every member that Run uses has been constructed.
    m_Thread = std::thread([this] { Run(); });
}

LogFileWriter::~LogFileWriter() { Stop(); }

void LogFileWriter::Enqueue(std::initializer_list<std::string_view> pieces) {
    // Starts at 1 for the newline.
    std::size_t size = 1;
    for (std::string_view piece : pieces) size += piece.size();
    bool wake = false;
    {
        std::unique_lock lock(m_Mutex);
        // A line larger than the whole limit is let in once the queue is empty, or it would wait
        // forever. With a limit of 100, a 50-byte line waits behind 60 queued bytes.
        while (!m_Stopping && !m_Queue.empty() && m_Queue.size() + size > m_MaxQueuedBytes) {
            // A full queue cannot wait for the gathering pause to run out, so the writer is roused
            // first.
            if (m_WriterWaiting || m_Dozing) {
                m_WriterWaiting = m_Dozing = false;
                m_Wake.notify_one();
            }
            ++m_SpaceWaiters;
            m_Space.wait(lock);
            --m_SpaceWaiters;
        }
        if (m_Stopping) return;
        for (std::string_view piece : pieces) m_Queue.append(piece);
        m_Queue.push_back('\n');
        ++m_QueuedLines;
        // Whoever clears the flags sends the wake-up, so later callers do not notify again. It is
        // sent after unlocking, so the writer does not wake into a held mutex.
        if (m_WriterWaiting || (m_Dozing && m_Queue.size() >= m_WakeBytes)) {
            m_WriterWaiting = m_Dozing = false;
            wake = true;
        }
    }
    if (wake) m_Wake.notify_one();
}

// Waits at most two seconds. The next batch reopens the file for appending.
void LogFileWriter::FlushAndClose() {
    std::unique_lock lock(m_Mutex);
    m_CloseRequested = true;
    m_Wake.notify_one();
    m_Idle.wait_for(lock, std::chrono::seconds(2), [this] { return m_Queue.empty() && !m_Busy && !m_CloseRequested; });
}

void LogFileWriter::Stop(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(m_Mutex);
        // Makes a second call harmless, such as the destructor's after an explicit Stop.
        if (!m_Thread.joinable()) return;
        // Lines queued before the stop are still written, within the time allowed.
        m_Idle.wait_for(lock, timeout, [this] { return m_Queue.empty() && !m_Busy; });
        m_Stopping = true;
        // Whatever did not get written in time is dropped. The join still waits for a batch
        // already being written, so the call can outlast the timeout.
        m_Queue.clear();
        m_QueuedLines = 0;
    }
    m_Wake.notify_one();
    // Callers blocked on a full queue wake, see m_Stopping and return without adding their line.
    m_Space.notify_all();
    m_Thread.join();
}

std::size_t LogFileWriter::writtenLines() const {
    std::lock_guard lock(m_Mutex);
    return m_Written;
}

void LogFileWriter::WriteBatch(const std::string& batch) {
    if (batch.empty()) return;
    if (!m_Out) {
        std::error_code ec;
        if (m_File.has_parent_path()) std::filesystem::create_directories(m_File.parent_path(), ec);
        // Append: a second run in the same second must not overwrite the first one's lines.
        m_Out = std::fopen(m_File.c_str(), "ab");
        // m_Out stays null on failure, so this batch is lost but the next one tries to open the
        // file again. m_OnError runs on the writer thread.
        if (!m_Out) {
            if (m_OnError) m_OnError("cannot open log file " + m_File.string() + ": " + std::strerror(errno));
            return;
        }
    }
    const bool written = std::fwrite(batch.data(), 1, batch.size(), m_Out) == batch.size();
    // The flush comes first in the condition so that it runs even after a short write.
    if ((std::fflush(m_Out) != 0 || !written) && m_OnError) m_OnError("cannot write log file " + m_File.string());
}

void LogFileWriter::Run() {
    std::string batch;
    batch.reserve(m_Queue.capacity());
    std::unique_lock lock(m_Mutex);
    const auto ready = [this] { return m_Stopping || !m_Queue.empty() || m_CloseRequested; };
    bool wrote = false;
    for (;;) {
        if (wrote && !ready()) {
            // Lines are coming: gather them for a moment rather than be woken for each one.
            m_Dozing = true;
            m_Wake.wait_for(lock, kGather, [this] { return !m_Dozing || m_Stopping || m_CloseRequested; });
            m_Dozing = false;
        }
        while (!ready()) {
            m_WriterWaiting = true;
            m_Wake.wait(lock);
        }
        m_WriterWaiting = false;
        wrote = !m_Queue.empty();
        if (m_Stopping) break;
        // The queue's storage comes back empty with the last batch's capacity.
        batch.swap(m_Queue);
        const std::size_t lines = m_QueuedLines;
        m_QueuedLines = 0;
        const bool close = m_CloseRequested;
        // Tells waiters that lines are still in flight although the queue is already empty.
        m_Busy = true;
        const bool waiters = m_SpaceWaiters > 0;
        lock.unlock();
        if (waiters) m_Space.notify_all();
        WriteBatch(batch);
        batch.clear();
        if (close && m_Out) {
            std::fclose(m_Out);
            m_Out = nullptr;
        }
        lock.lock();
        m_Written += lines;
        m_Busy = false;
        // If lines arrived during the write, the request stays set and the next round writes them
        // and closes again. A request made during the write was not seen in close and also stays
        // for the next round.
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
