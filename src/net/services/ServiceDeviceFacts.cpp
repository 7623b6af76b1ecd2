/*
 * Keeps one set of device facts behind a mutex; readers copy it and a writer replaces it whole, so
 * nobody sees a mix.
 */
#include "net/services/ServiceDeviceFacts.h"

#include <mutex>

namespace CV {

namespace {
std::mutex s_Lock;
ServiceDeviceFacts s_Facts{"Linux PC", "cvclient", "Desktop", 0, "", "", "", 0, 0, 0, ""};
}  // namespace

ServiceDeviceFacts ReadServiceDeviceFacts() {
    std::lock_guard lock(s_Lock);
    return s_Facts;
}

void SetServiceDeviceFacts(ServiceDeviceFacts facts) {
    std::lock_guard lock(s_Lock);
    s_Facts = std::move(facts);
}

}  // namespace CV
