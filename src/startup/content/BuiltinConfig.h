#pragma once
// The build's settings asset "BuiltinConfig": tag, update and preload endpoints, channel,
// and the size cap of downloads whose size nobody announced.
#include <string>

#include "engine/assets/ScriptableObject.h"

namespace Corvane::Addressable {

class BuiltinConfig : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("Corvane.Addressable.BuiltinConfig")
    static constexpr const char* kAssetName = "BuiltinConfig";
    static constexpr long long kDefaultMaxDownloadBytes = 4LL * 1024 * 1024 * 1024;

    const std::string& Tag() const { return m_Tag; }
    const std::string& UpdateUrl() const { return m_UpdateUrl; }
    const std::string& PreloadUrl() const { return m_PreloadUrl; }
    int Channel() const { return m_Channel; }
    // The most bytes one download (the application package, a remote file) may write when
    // neither the version reply nor the content listed its size; never below 1.
    long long MaxDownloadBytes() const { return m_MaxDownloadBytes > 0 ? m_MaxDownloadBytes : kDefaultMaxDownloadBytes; }

    void Deserialize(const nlohmann::json& data) override;

    // Loaded from the built-in asset folder on first read; an empty instance when missing.
    static BuiltinConfig* Instance();
    // Forgets the instance (tests).
    static void ResetInstance();

    std::string m_Tag;
    std::string m_UpdateUrl;
    std::string m_PreloadUrl;
    int m_Channel = 0;
    long long m_MaxDownloadBytes = kDefaultMaxDownloadBytes;

private:
    static inline engine::ObjRef<BuiltinConfig> s_Instance;
    static inline BuiltinConfig* s_Owned = nullptr;
};

}  // namespace Corvane::Addressable
