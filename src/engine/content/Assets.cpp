/*
 * Turns the raw bytes of a bundle entry into an asset in two stages: the entry's type picks the
 * asset class and how the bytes are parsed or copied, then a reader registered for that type, if
 * there is one, builds runtime objects into the asset. Readers sit in one shared table behind a
 * mutex and must be registered before the entries that depend on them are read. Failures come back
 * as null with an error text, and standard exceptions thrown by readers or settings objects become
 * such errors too.
 */
#include "engine/content/Assets.h"

#include <cstring>
#include <map>
#include <mutex>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/content/Bundle.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/JsonText.h"

namespace engine::content {

Asset::~Asset() {
    for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
        if (*it) Object::DestroyImmediate(*it);
}

Object* Asset::runtimeObject() const { return m_Owned.empty() ? nullptr : m_Owned.front(); }

void Asset::Own(Object* object) {
    if (object) m_Owned.push_back(object);
}

// The DataAsset test has to come first: a DataAsset is also an Asset, and the second cast would
// answer with its owned runtime object instead of its settings object. A null argument fails both
// casts and gives null.
Object* AssetObjectOf(const ContentObject* object) {
    if (auto* data = dynamic_cast<const DataAsset*>(object)) return data->object();
    if (auto* asset = dynamic_cast<const Asset*>(object)) return asset->runtimeObject();
    return nullptr;
}

namespace {

std::mutex s_ReadersMutex;
// Callers hold s_ReadersMutex while they use the returned map. The transparent comparator lets
// FindReader look up a string_view without building a string.
std::map<std::string, AssetObjectReader, std::less<>>& Readers() {
    static std::map<std::string, AssetObjectReader, std::less<>> s_Readers;
    return s_Readers;
}

// Hands out a copy so that the reader runs after the lock is released. A reader may load a sibling
// entry, which can come back here, and the mutex is not recursive. An empty function means no
// reader.
AssetObjectReader FindReader(std::string_view type) {
    std::lock_guard lock(s_ReadersMutex);
    auto it = Readers().find(type);
    return it == Readers().end() ? AssetObjectReader{} : it->second;
}

}  // namespace

// Replaces an earlier reader of the same type. Assets already read keep the objects they have.
void RegisterAssetObjectReader(const std::string& type, AssetObjectReader reader) {
    std::lock_guard lock(s_ReadersMutex);
    Readers()[type] = std::move(reader);
}

void UnregisterAssetObjectReader(const std::string& type) {
    std::lock_guard lock(s_ReadersMutex);
    Readers().erase(type);
}

// Runs before the base destructor, so the settings object goes before any objects taken through
// Own.
DataAsset::~DataAsset() {
    if (m_Object) Object::DestroyImmediate(m_Object);
}

void DataAsset::SetObject(ScriptableObject* object) {
    // Setting the same object again must not destroy it; passing null destroys the current one and
    // leaves none.
    if (m_Object && m_Object != object) Object::DestroyImmediate(m_Object);
    m_Object = object;
}

bool ReadPngSize(std::span<const std::byte> bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk length (4), the chunk name (4), the width (4)
    // and the height (4), so the reads below stay in range.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the high byte first: 00 00 01 00 at offset 16 gives a width of 256.
    auto be32 = [&](std::size_t at) {
        return (std::to_integer<std::uint32_t>(bytes[at]) << 24) | (std::to_integer<std::uint32_t>(bytes[at + 1]) << 16) |
               (std::to_integer<std::uint32_t>(bytes[at + 2]) << 8) | std::to_integer<std::uint32_t>(bytes[at + 3]);
    };
    std::uint32_t w = be32(16), h = be32(20);
    // Larger values would not fit the int results, which are written only after this check.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

std::string_view AsText(std::span<const std::byte> bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// The settings object of class typeName, named after the asset; null (error set) for a class
// that is not a settings class.
ScriptableObject* CreateSettingsObject(std::string_view name, const std::string& typeName, std::string& error) {
    Object* created = AssetTypes::Create(typeName);
    auto* object = dynamic_cast<ScriptableObject*>(created);
    if (!object) {
        // The class exists but is of another kind; nothing else owns the new object, so it is
        // destroyed here.
        if (created) Object::DestroyImmediate(created);
        error = "asset '" + std::string(name) + "' names an unknown asset class " + typeName;
        return nullptr;
    }
    object->set_name(std::string(name));
    return object;
}

// A class that reads its own text gets it whole and unparsed, so a large asset is parsed once.
ContentObjectPtr ReadOwnText(std::string_view name, const std::string& typeName, std::string_view text, std::string& error) {
    ScriptableObject* object = CreateSettingsObject(name, typeName, error);
    if (!object) return nullptr;
    std::string readError;
    bool ok = false;
    try {
        // Until SetObject below hands it to the asset, the object has no owner, so a failed read
        // has to destroy it. The finished asset's data() stays null, since no JSON tree is built.
        ok = object->ReadText(text, readError);
    } catch (const std::exception& e) {
        readError = e.what();
    }
    if (!ok) {
        Object::DestroyImmediate(object);
        error = "asset '" + std::string(name) + "' could not be read: " + readError;
        return nullptr;
    }
    auto asset = std::make_shared<DataAsset>();
    asset->SetObject(object);
    return asset;
}

ContentObjectPtr ReadJson(std::string_view name, std::span<const std::byte> bytes, std::string& error) {
    const std::string_view text = AsText(bytes);
    // Peeking at the type before parsing is what spares these classes the full parse.
    if (auto type = PeekTopLevelString(text, "$type"); type && AssetTypes::HasFlag(*type, ScriptableObject::kReadsOwnText))
        return ReadOwnText(name, *type, text, error);
    std::string parseError;
    auto json = ParseJson(text, parseError);
    if (json.is_discarded()) {
        error = "asset '" + std::string(name) + "' is not valid JSON: " + parseError;
        return nullptr;
    }
    auto asset = std::make_shared<DataAsset>(std::move(json));
    // The parsed tree has been moved into the asset, so it is read from there. A root that is not
    // an object, or one without a string "$type", stays plain data.
    const nlohmann::json& data = asset->data();
    if (data.is_object()) {
        if (auto type = data.find("$type"); type != data.end() && type->is_string()) {
            ScriptableObject* object = CreateSettingsObject(name, type->get<std::string>(), error);
            if (!object) return nullptr;
            try {
                object->Deserialize(data);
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
    BundleAsset entry;
    entry.name = std::string(name);
    entry.type = std::string(type);
    entry.size = bytes.size();
    return ReadAsset(entry, bytes, error);
}

ContentObjectPtr ReadAsset(const BundleAsset& entry, std::span<const std::byte> bytes, std::string& error,
                           std::function<ContentObjectPtr(std::string_view, std::string&)> loadSibling) {
    const std::string_view name = entry.name;
    const std::string_view type = entry.type;
    // Looked up for built-in types as well: a "texture" entry first becomes a TextureAsset, then
    // its reader adds runtime objects. For other types the reader is what makes them loadable, as
    // an ObjectAsset.
    AssetObjectReader reader = FindReader(type);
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
    } else if (reader) {
        result = std::make_shared<ObjectAsset>();
    } else {
        error = "asset '" + std::string(name) + "' has a type this runtime does not read: " + std::string(type);
        return nullptr;
    }
    if (!result) return nullptr;
    auto* asset = dynamic_cast<Asset*>(result.get());
    // A result outside the Asset family is returned as it is, unnamed and without running a
    // reader.
    if (!asset) return result;
    asset->set_name(std::string(name));
    if (reader) {
        // The context refers to the caller's entry and bytes, so a reader must not keep it after
        // returning.
        AssetReadContext context{entry, bytes, std::move(loadSibling)};
        if (!context.loadSibling)
            context.loadSibling = [](std::string_view other, std::string& e) -> ContentObjectPtr {
                e = "no bundle to load '" + std::string(other) + "' from";
                return nullptr;
            };
        std::string readError;
        bool ok = false;
        try {
            ok = reader(*asset, context, readError);
        } catch (const std::exception& e) {
            readError = e.what();
        }
        if (!ok) {
            error = "asset '" + std::string(name) + "' (" + std::string(type) + ") was refused: " +
                    (readError.empty() ? std::string("unreadable") : readError);
            // Dropping the result here also destroys whatever objects the reader had already given
            // to the asset.
            return nullptr;
        }
    }
    return result;
}

}  // namespace engine::content
