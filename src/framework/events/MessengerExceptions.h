#pragma once
// Failures of the event bus. Both carry only their message.
#include <stdexcept>

namespace CV {

// Thrown when adding or removing a handler does not fit the event's chain.
class ListenerException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Kept for callers that name it; the bus itself never throws it.
class BroadcastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace CV
