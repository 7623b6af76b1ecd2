/*
 * Puts install attribution behind an abstract interface held in a shared slot, and supplies an
 * implementation that records calls as text. The developer key takes a separate path: the record
 * shows a placeholder, and the real value is read back through devKey().
 */
#pragma once
// Boundary of the install-attribution service's SDK.
#include <map>
#include <memory>
#include <string>

#include "engine/sdk/SdkCommon.h"

namespace engine::sdk {

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void SetIsDebug(bool debug) = 0;
    virtual void SetAdditionalData(const std::map<std::string, std::string>& data) = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void InitSDK(const std::string& devKey, const std::string& appId) = 0;
    virtual void StartSDK() = 0;

    // Null until SetInstance has stored an implementation.
    static std::shared_ptr<AttributionSdk> Instance() { return SdkSlot<AttributionSdk>::Get(); }
    static void SetInstance(std::shared_ptr<AttributionSdk> sdk) { SdkSlot<AttributionSdk>::Set(std::move(sdk)); }
};

// Keeps every call. The developer key is recorded only as whether one was given.
class RecordingAttributionSdk : public AttributionSdk {
public:
    void SetIsDebug(bool debug) override { record.Add("SetIsDebug", {debug ? "true" : "false"}); }
    void SetAdditionalData(const std::map<std::string, std::string>& data) override {
        std::vector<std::string> args;
        // A map iterates in key order, so the recorded arguments are sorted however the caller
        // filled it: b=2 then a=1 is recorded as a=1, b=2.
        for (const auto& [k, v] : data) args.push_back(k + "=" + v);
        record.Add("SetAdditionalData", std::move(args));
    }
    void SetCustomerUserId(const std::string& id) override { record.Add("SetCustomerUserId", {id}); }
    void InitSDK(const std::string& devKey, const std::string& appId) override {
        std::lock_guard lock(m_Lock);
        m_DevKey = devKey;
        // Takes the record's lock while holding m_Lock. The reverse order cannot arise, because
        // CallRecord calls nothing outside itself.
        record.Add("InitSDK", {devKey.empty() ? "" : "<key>", appId});
    }
    void StartSDK() override { record.Add("StartSDK"); }

    std::string devKey() const {
        std::lock_guard lock(m_Lock);
        return m_DevKey;
    }
    CallRecord record;

private:
    mutable std::mutex m_Lock;
    std::string m_DevKey;
};

}  // namespace engine::sdk
