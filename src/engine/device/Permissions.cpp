/*
 * Answers permission checks from a process-wide set of granted names. Requests are tallied apart
 * from grants, and a request adds a grant only while that setting is on.
 */
#include "engine/device/Permissions.h"

namespace engine::device {

namespace {
struct State {
    std::set<std::string> granted;
    std::multiset<std::string> requests;
    bool requestsGranted = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& p) { return S().granted.count(p) > 0; }

// Repeats and empty names are recorded too, but an empty name is not granted here. Turning the
// setting on later does not grant earlier requests.
void Permissions::RequestUserPermission(const std::string& p) {
    S().requests.insert(p);
    if (S().requestsGranted && !p.empty()) S().granted.insert(p);
}

void Permissions::SetGranted(const std::string& p, bool granted) {
    if (granted) S().granted.insert(p);
    else S().granted.erase(p);
}

void Permissions::SetRequestsGranted(bool granted) { S().requestsGranted = granted; }
const std::multiset<std::string>& Permissions::requests() { return S().requests; }
void Permissions::Reset() { S() = State{}; }

}  // namespace engine::device
