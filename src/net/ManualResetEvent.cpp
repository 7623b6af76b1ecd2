/*
 * Blocks waiting threads until a flag is set under the mutex, then wakes them all. The signal
 * stays up until Reset, while an interrupt lets every later Wait return at once.
 */
#include "net/ManualResetEvent.h"

namespace Kestrune {

void ManualResetEvent::Set() {
    bool wasSignalled = false;
    {
        std::lock_guard lock(m_Lock);
        wasSignalled = m_Signalled;
        m_Signalled = true;
    }
    // Nobody waits on a signalled event: skip the wake-up of every further Send.
    if (!wasSignalled) m_Changed.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(m_Lock);
    m_Signalled = false;
}

void ManualResetEvent::Wait() {
    std::unique_lock lock(m_Lock);
    // The predicate covers a signal raised before the wait began and spurious wake-ups.
    m_Changed.wait(lock, [this] { return m_Signalled || m_Interrupted; });
}

void ManualResetEvent::Interrupt() {
    {
        std::lock_guard lock(m_Lock);
        m_Interrupted = true;
    }
    m_Changed.notify_all();
}

bool ManualResetEvent::Interrupted() const {
    std::lock_guard lock(m_Lock);
    return m_Interrupted;
}

}  // namespace Kestrune
