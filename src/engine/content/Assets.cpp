#include "engine/content/Assets.h"

#include <cstring>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/JsonText.h"

namespace engine::content {

DataAsset::~DataAsset() {
    if (m_Object) Object::DestroyImmediate(m_Object);
}

void DataAsset::SetObject(ScriptableObject* object) {
    if (m_Object && m_Object != object) Object::DestroyImmediate(m_Object);
    m_Object = object;
}

bool ReadPngSize(std::span<const std::byte> bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](std::size_t at) {
        return (std::to_integer<std::uint32_t>(bytes[at]) << 24) | (std::to_integer<std::uint32_t>(bytes[at + 1]) << 16) |
               (std::to_integer<std::uint32_t>(bytes[at + 2]) << 8) | std::to_integer<std::uint32_t>(bytes[at + 3]);
    };
    std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

std::string_view AsText(std::span<const std::byte> bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

ContentObjectPtr ReadJson(std::string_view name, std::span<const std::byte> bytes, std::string& error) {
    std::string parseError;
    auto json = ParseJson(AsText(bytes), parseError);
    if (json.is_discarded()) {
        error = "asset '" + std::string(name) + "' is not valid JSON: " + parseError;
        return nullptr;
    }
    auto asset = std::make_shared<DataAsset>(json);
    if (json.is_object()) {
        if (auto type = json.find("$type"); type != json.end() && type->is_string()) {
            Object* created = AssetTypes::Create(type->get<std::string>());
            auto* object = dynamic_cast<ScriptableObject*>(created);
            if (!object) {
                if (created) Object::DestroyImmediate(created);
                error = "asset '" + std::string(name) + "' names an unknown asset class " + type->get<std::string>();
                return nullptr;
            }
            object->set_name(std::string(name));
            try {
                object->Deserialize(json);
            } catch (const std::exception& e) {
                Object::DestroyImmediate(object);
                error = "asset '" + std::string(name) + "' could not be read: " + e.what();
                return nullptr;
            }
            asset->SetObject(object);
        }
    }
    return asset;
}

template <typename T>
std::shared_ptr<T> ReadImage(std::string_view name, std::span<const std::byte> bytes, std::string& error) {
    auto asset = std::make_shared<T>();
    if (!ReadPngSize(bytes, asset->width, asset->height)) {
        error = "asset '" + std::string(name) + "' is not a PNG image";
        return nullptr;
    }
    asset->bytes.assign(bytes.begin(), bytes.end());
    return asset;
}

}  // namespace

ContentObjectPtr ReadAsset(std::string_view name, std::string_view type, std::span<const std::byte> bytes, std::string& error) {
    ContentObjectPtr result;
    if (type == "text") {
        result = std::make_shared<TextAsset>(std::string(AsText(bytes)));
    } else if (type == "json") {
        result = ReadJson(name, bytes, error);
    } else if (type == "template") {
        result = GameObjectTemplate::Parse(AsText(bytes), std::string(name), error);
    } else if (type == "texture") {
        result = ReadImage<TextureAsset>(name, bytes, error);
    } else if (type == "sprite") {
        result = ReadImage<SpriteAsset>(name, bytes, error);
    } else if (type == "audioclip") {
        auto clip = std::make_shared<AudioClipAsset>();
        clip->bytes.assign(bytes.begin(), bytes.end());
        result = clip;
    } else {
        error = "asset '" + std::string(name) + "' has a type this runtime does not read: " + std::string(type);
        return nullptr;
    }
    if (auto* asset = dynamic_cast<Asset*>(result.get())) asset->set_name(std::string(name));
    return result;
}

}  // namespace engine::content
