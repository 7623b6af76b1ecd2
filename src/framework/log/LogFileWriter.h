#pragma once
// Appends finished lines to one file from its own thread. Callers only queue; the thread
// writes each batch and flushes once per batch.
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CV::Log {

class LogFileWriter {
public:
    // `onError` receives the writer's own failures; it must not log back into the writer.
    LogFileWriter(std::filesystem::path file, std::function<void(const std::string&)> onError);
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Any thread.
    void Enqueue(std::string line);
    // Writes everything queued so far and closes the file; later lines reopen it.
    void FlushAndClose();
    // Drains what is queued (waiting at most `timeout`), then stops the thread.
    void Stop(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    std::size_t writtenLines() const;

private:
    void Run();
    bool WriteBatch(std::vector<std::string>& batch);

    std::filesystem::path m_File;
    std::function<void(const std::string&)> m_OnError;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::vector<std::string> m_Queue;
    bool m_Stopping = false;
    bool m_CloseRequested = false;
    bool m_Busy = false;
    std::size_t m_Written = 0;
    std::FILE* m_Out = nullptr;  // only the writer thread touches it
    std::thread m_Thread;
};

}  // namespace CV::Log
