#pragma once
#include <string_view>

namespace CV {

// The scope of a named profiling sample; the client drives no profiler, so it only tracks validity.
struct ProfilerScope {
    bool isValid = false;
    explicit ProfilerScope(std::string_view /*sampleName*/, const void* /*target*/ = nullptr) : isValid(true) {}
    ~ProfilerScope() { Dispose(); }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;
    void Dispose() { isValid = false; }
};

}  // namespace CV
