/*
 * Keeps one process-wide set of device facts behind a mutex; reads return a copy, so a later set
 * does not change facts already taken.
 */
#include "net/services/bugly/CrashDeviceFacts.h"

#include <mutex>

namespace CV::Bugly {

namespace {
std::mutex s_Lock;
CrashDeviceFacts s_Facts{"Linux PC", "cvclient", "Desktop", 0, "", "", "", 0, 0, 0};
}  // namespace

CrashDeviceFacts ReadCrashDeviceFacts() {
    std::lock_guard lock(s_Lock);
    return s_Facts;
}

void SetCrashDeviceFacts(CrashDeviceFacts facts) {
    std::lock_guard lock(s_Lock);
    s_Facts = std::move(facts);
}

}  // namespace CV::Bugly
