#pragma once
// The asset classes a bundle entry becomes, by its type: "text" a TextAsset, "json" a
// DataAsset (parsed JSON, or a settings object when it names a "$type"), "texture",
// "sprite" and "audioclip" small records that keep their bytes.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentObject.h"

namespace engine {
class ScriptableObject;
}

namespace engine::content {

class Asset : public ContentObject {
public:
    static constexpr const char* kTypeName = "engine.content.Asset";
    const char* TypeName() const override { return kTypeName; }
    const std::string& name() const { return m_Name; }
    void set_name(std::string name) { m_Name = std::move(name); }

private:
    std::string m_Name;
};

class TextAsset final : public Asset {
public:
    static constexpr const char* kTypeName = "engine.content.TextAsset";
    static constexpr const char* kAssetKind = "text";
    const char* TypeName() const override { return kTypeName; }
    TextAsset() = default;
    explicit TextAsset(std::string bytes) : m_Bytes(std::move(bytes)) {}
    const std::string& text() const { return m_Bytes; }
    std::span<const std::byte> bytes() const { return {reinterpret_cast<const std::byte*>(m_Bytes.data()), m_Bytes.size()}; }

private:
    std::string m_Bytes;
};

class DataAsset final : public Asset {
public:
    static constexpr const char* kTypeName = "engine.content.DataAsset";
    static constexpr const char* kAssetKind = "json";
    const char* TypeName() const override { return kTypeName; }
    DataAsset() = default;
    explicit DataAsset(nlohmann::json data) : m_Data(std::move(data)) {}
    ~DataAsset() override;
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;

    const nlohmann::json& data() const { return m_Data; }
    // The settings object built from "$type" (owned by this asset), or null.
    ScriptableObject* object() const { return m_Object; }
    template <typename T>
    T* objectAs() const {
        return dynamic_cast<T*>(m_Object);
    }
    void SetObject(ScriptableObject* object);

private:
    nlohmann::json m_Data;
    ScriptableObject* m_Object = nullptr;
};

class TextureAsset final : public Asset {
public:
    static constexpr const char* kTypeName = "engine.content.TextureAsset";
    static constexpr const char* kAssetKind = "texture";
    const char* TypeName() const override { return kTypeName; }
    int width = 0;
    int height = 0;
    std::vector<std::byte> bytes;
};

class SpriteAsset final : public Asset {
public:
    static constexpr const char* kTypeName = "engine.content.SpriteAsset";
    static constexpr const char* kAssetKind = "sprite";
    const char* TypeName() const override { return kTypeName; }
    int width = 0;
    int height = 0;
    std::vector<std::byte> bytes;
};

class AudioClipAsset final : public Asset {
public:
    static constexpr const char* kTypeName = "engine.content.AudioClipAsset";
    static constexpr const char* kAssetKind = "audioclip";
    const char* TypeName() const override { return kTypeName; }
    std::vector<std::byte> bytes;
};

// Width and height from a PNG header; false when the bytes are not a PNG.
bool ReadPngSize(std::span<const std::byte> bytes, int& width, int& height);

// Builds the asset of a bundle entry; null with error for bytes its type cannot read.
ContentObjectPtr ReadAsset(std::string_view name, std::string_view type, std::span<const std::byte> bytes, std::string& error);

}  // namespace engine::content
