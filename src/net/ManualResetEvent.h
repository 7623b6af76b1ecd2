#pragma once
// A manual-reset event with a sticky interrupt: Reset clears the signal, never the
// interrupt, so a thread told to stop cannot miss it.
#include <condition_variable>
#include <mutex>

namespace Kestrune {

class ManualResetEvent {
public:
    void Set();
    void Reset();
    // Returns once signalled or interrupted.
    void Wait();
    void Interrupt();
    bool Interrupted() const;

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Signalled = false;
    bool m_Interrupted = false;
};

}  // namespace Kestrune
