#pragma once
// Field readers of the environment's components and assets: a ranged field is clamped into
// its range; a reference to a settings asset is its path in the built-in asset folder.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/math/Math.h"
#include "engine/ui/AnimationCurve.h"

namespace VorelRP::serialized {

template <typename T>
bool ReadRange(const nlohmann::json& data, const char* field, T& out, T min, T max) {
    T value = out;
    if (!engine::serialized::Read(data, field, value)) return false;
    out = value < min ? min : (value > max ? max : value);
    return true;
}

// A settings asset named by path; a path that loads no T is logged and leaves out alone.
template <typename T>
bool ReadAsset(const nlohmann::json& data, const char* field, engine::ObjRef<T>& out) {
    std::string path;
    if (!engine::serialized::Read(data, field, path)) return false;
    T* asset = engine::Resources::Load<T>(path);
    if (!asset) {
        engine::Debug::LogFormat(engine::LogType::Error, "{0}: the asset {1} does not load as {2}.", field, path, T::kTypeName);
        return false;
    }
    out = asset;
    return true;
}

// One array entry naming an object: {"$asset": ...} or {"$ref": ...}; null for anything else.
template <typename T>
T* ObjectValue(const engine::content::TemplateResolver& resolver, const nlohmann::json& value, const char* field) {
    if (engine::content::TemplateResolver::IsAssetValue(value))
        return dynamic_cast<T*>(resolver.LoadAsset(value, engine::content::ObjectResourceType<T>(), field));
    return dynamic_cast<T*>(resolver.Resolve(value));
}

// An array field read entry by entry; anything but an array is logged and leaves out alone.
template <typename Entry, typename ReadEntry>
bool ReadList(const nlohmann::json& data, const char* field, std::vector<Entry>& out, ReadEntry read) {
    auto it = data.find(field);
    if (it == data.end() || it->is_null()) return false;
    if (!it->is_array()) {
        engine::serialized::ReportMismatch(field, *it);
        return false;
    }
    std::vector<Entry> items;
    items.reserve(it->size());
    for (const nlohmann::json& e : *it) {
        Entry entry{};
        read(e, entry);
        items.push_back(std::move(entry));
    }
    out = std::move(items);
    return true;
}

// A curve as its keys: [[time, value], ...] or [[time, value, inTangent, outTangent], ...].
bool ReadCurveKeys(const nlohmann::json& data, const char* field, engine::AnimationCurve& out);

}  // namespace VorelRP::serialized
