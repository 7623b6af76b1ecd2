#pragma once
// The asset classes a bundle entry becomes, by its type: "text" a TextAsset, "json" a
// DataAsset (parsed JSON, or a settings object when it names a "$type"), "texture",
// "sprite" and "audioclip" small records that keep their bytes, and other types an
// ObjectAsset. The engine modules register a reader per type that builds the entry's
// runtime objects (a texture, a sprite, a clip); the asset owns them and destroys them
// with itself.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentObject.h"
#include "engine/core/Object.h"

namespace engine {
class ScriptableObject;
}

namespace engine::content {

struct BundleAsset;

class Asset : public ContentObject {
public:
    static constexpr const char* kTypeName = "engine.content.Asset";
    Asset() = default;
    ~Asset() override;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    const char* TypeName() const override { return kTypeName; }
    const std::string& name() const { return m_Name; }
    void set_name(std::string name) { m_Name = std::move(name); }

    // The runtime object the entry became (a texture, a sprite, a clip), or null.
    Object* runtimeObject() const;
    template <typename T>
    T* runtimeObjectAs() const {
        return dynamic_cast<T*>(runtimeObject());
    }
    // The asset owns it from now on (the first one owned is the runtime object); objects
    // are destroyed with the asset, the last owned first.
    void Own(Object* object);

private:
    std::string m_Name;
    std::vector<Object*> m_Owned;
};

// A bundle entry known only by its runtime object ("spriteatlas", "audiomixer", ...).
class ObjectAsset final : public Asset {
public:
    static constexpr const char* kTypeName = "engine.content.ObjectAsset";
    const char* TypeName() const override { return kTypeName; }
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

// What a runtime-object reader gets: the entry (name, type, settings), its bytes and a way
// to load another entry of the same bundle (an atlas' texture).
struct AssetReadContext {
    const BundleAsset& entry;
    std::span<const std::byte> bytes;
    std::function<ContentObjectPtr(std::string_view name, std::string& error)> loadSibling;
};
// Builds the runtime objects of an entry into asset (Own); false with an error naming the
// entry refuses it.
using AssetObjectReader = std::function<bool(Asset& asset, const AssetReadContext& context, std::string& error)>;
void RegisterAssetObjectReader(const std::string& type, AssetObjectReader reader);
void UnregisterAssetObjectReader(const std::string& type);

// Builds the asset of a bundle entry; null with error for bytes its type cannot read.
ContentObjectPtr ReadAsset(std::string_view name, std::string_view type, std::span<const std::byte> bytes, std::string& error);
ContentObjectPtr ReadAsset(const BundleAsset& entry, std::span<const std::byte> bytes, std::string& error,
                           std::function<ContentObjectPtr(std::string_view, std::string&)> loadSibling = {});

// The object of class T a loaded asset stands for: its runtime object, or the settings
// object of a data asset; null otherwise.
Object* AssetObjectOf(const ContentObject* object);

// Asks for an asset whose object (AssetObject) is of class T.
template <typename T>
ResourceType ObjectResourceType() {
    ResourceType type;
    if constexpr (requires { T::kTypeName; })
        type.name = T::kTypeName;
    else
        type.name = typeid(T).name();
    if constexpr (requires { T::kAssetKind; }) type.assetKind = T::kAssetKind;
    type.accepts = [](const ContentObject& o) { return dynamic_cast<T*>(AssetObjectOf(&o)) != nullptr; };
    type.acceptsObject = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    return type;
}
template <typename T>
T* AssetObject(const ContentObject* object) {
    return dynamic_cast<T*>(AssetObjectOf(object));
}

}  // namespace engine::content
