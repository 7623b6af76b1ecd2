/*
 * Labels each receive pipe entry with what it reports.
 */
#pragma once

namespace Kestrune {

// TryPeek also answers Disconnected when the queue is empty.
enum class EventType { Connected = 0, Data = 1, Disconnected = 2 };

}  // namespace Kestrune
