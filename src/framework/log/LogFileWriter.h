#pragma once
// Appends finished lines to one file from its own thread. Callers copy their line into a
// bounded byte queue; the thread swaps the queue out whole, writes it with one call and
// flushes once per batch. A caller finding the queue full waits for the writer, so no line
// is dropped and one thread's lines stay in their order.
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace CV::Log {

class LogFileWriter {
public:
    // What the queue may hold before callers wait; a single longer line is still taken
    // once the queue is empty.
    static constexpr std::size_t kDefaultQueueBytes = 1024 * 1024;

    // `onError` receives the writer's own failures; it must not log back into the writer.
    LogFileWriter(std::filesystem::path file, std::function<void(const std::string&)> onError,
                  std::size_t maxQueuedBytes = kDefaultQueueBytes);
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Any thread. Queues one line made of the pieces joined; waits while the queue is full.
    void Enqueue(std::initializer_list<std::string_view> pieces);
    void Enqueue(std::string_view line) { Enqueue({line}); }
    // Writes everything queued so far and closes the file; later lines reopen it.
    void FlushAndClose();
    // Drains what is queued (waiting at most `timeout`), then stops the thread.
    void Stop(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    std::size_t writtenLines() const;
    std::size_t maxQueuedBytes() const { return m_MaxQueuedBytes; }

private:
    void Run();
    void WriteBatch(const std::string& batch);

    std::filesystem::path m_File;
    std::function<void(const std::string&)> m_OnError;
    static constexpr std::chrono::milliseconds kGather{1};
    const std::size_t m_MaxQueuedBytes;
    const std::size_t m_WakeBytes;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::condition_variable m_Space;
    std::string m_Queue;  // whole lines, each ending in '\n'
    std::size_t m_QueuedLines = 0;
    bool m_Stopping = false;
    bool m_CloseRequested = false;
    bool m_Busy = false;
    // Set while the thread sleeps on an empty queue: only then does a caller wake it.
    bool m_WriterWaiting = false;
    // Set while the thread gathers lines after a batch: a caller wakes it only for a full
    // batch's worth.
    bool m_Dozing = false;
    int m_SpaceWaiters = 0;
    std::size_t m_Written = 0;
    std::FILE* m_Out = nullptr;  // only the writer thread touches it
    std::thread m_Thread;
};

}  // namespace CV::Log
