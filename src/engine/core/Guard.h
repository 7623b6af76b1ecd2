#pragma once
#include <exception>
#include <utility>

#include "engine/core/Debug.h"

namespace engine {

// Runs fn; an exception is logged at error level and swallowed. Returns false on failure.
template <typename F>
bool Guarded(F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    } catch (...) {
        Debug::LogError("unknown exception");
    }
    return false;
}

}  // namespace engine
