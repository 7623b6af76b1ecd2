/*
 * Writes each call down as text and keeps just enough state to answer the getters and to build
 * tracked events. A call goes into the record first and changes the state under m_Lock afterwards,
 * so the record's own lock is never taken inside this one. Super properties are stored apart and
 * are not copied into tracked events; the dynamic ones are.
 */
#include "engine/sdk/AnalyticsSdk.h"

namespace engine::sdk {

void RecordingAnalyticsSdk::StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) {
    record.Add("StartThinkingAnalytics", {appId, serverUrl});
}
void RecordingAnalyticsSdk::EnableLog(bool enable) { record.Add("EnableLog", {enable ? "true" : "false"}); }
std::string RecordingAnalyticsSdk::GetDeviceId() {
    record.Add("GetDeviceId");
    return deviceId;
}
void RecordingAnalyticsSdk::Identify(const std::string& distinctId) {
    record.Add("Identify", {distinctId});
    std::lock_guard lock(m_Lock);
    m_DistinctId = distinctId;
}
std::string RecordingAnalyticsSdk::GetDistinctId() {
    record.Add("GetDistinctId");
    std::lock_guard lock(m_Lock);
    return m_DistinctId.empty() ? deviceId : m_DistinctId;
}
void RecordingAnalyticsSdk::EnableAutoTrack(int flags) { record.Add("EnableAutoTrack", {std::to_string(flags)}); }
void RecordingAnalyticsSdk::EnableThirdPartySharing(TAThirdPartyShareType type) {
    record.Add("EnableThirdPartySharing", {std::to_string(static_cast<int>(type))});
}
void RecordingAnalyticsSdk::SetSuperProperties(const Properties& properties) {
    std::vector<std::string> args;
    for (const auto& [k, v] : properties) args.push_back(k + "=" + PropertyToString(v));
    record.Add("SetSuperProperties", std::move(args));
    std::lock_guard lock(m_Lock);
    // Replaces by key and keeps the old position: a=1, b=2 updated with b=3, c=4 becomes a=1, b=3,
    // c=4.
    for (const auto& entry : properties) {
        bool replaced = false;
        for (auto& existing : m_SuperProperties)
            if (existing.first == entry.first) existing.second = entry.second, replaced = true;
        if (!replaced) m_SuperProperties.push_back(entry);
    }
}
void RecordingAnalyticsSdk::SetDynamicSuperProperties(std::shared_ptr<IDynamicSuperProperties> provider) {
    record.Add("SetDynamicSuperProperties");
    std::lock_guard lock(m_Lock);
    m_Dynamic = std::move(provider);
}
void RecordingAnalyticsSdk::TrackFirst(const std::string& eventName) { record.Add("TrackFirst", {eventName}); }
void RecordingAnalyticsSdk::TimeEvent(const std::string& eventName) { record.Add("TimeEvent", {eventName}); }
void RecordingAnalyticsSdk::Track(const std::string& eventName, const Properties& properties) {
    // The record gets the name alone; the properties are found through Tracked().
    record.Add("Track", {eventName});
    std::shared_ptr<IDynamicSuperProperties> dynamic;
    {
        std::lock_guard lock(m_Lock);
        // The provider is called after the lock is released, since it may call back into this
        // object and the mutex is not recursive. The shared copy keeps it alive if another thread
        // replaces it meanwhile.
        dynamic = m_Dynamic;
    }
    // Dynamic properties go after the caller's and duplicates stay, so FindProperty, which takes
    // the first match, returns the caller's value.
    Properties all = properties;
    if (dynamic)
        for (auto& entry : dynamic->GetDynamicSuperProperties()) all.push_back(std::move(entry));
    std::lock_guard lock(m_Lock);
    m_Tracked.push_back({eventName, std::move(all)});
}
void RecordingAnalyticsSdk::Flush() { record.Add("Flush"); }

std::vector<RecordingAnalyticsSdk::TrackedEvent> RecordingAnalyticsSdk::Tracked() const {
    std::lock_guard lock(m_Lock);
    return m_Tracked;
}
Properties RecordingAnalyticsSdk::superProperties() const {
    std::lock_guard lock(m_Lock);
    return m_SuperProperties;
}

}  // namespace engine::sdk
