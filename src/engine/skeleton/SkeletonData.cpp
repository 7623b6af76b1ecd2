/*
 * Reads skins and animations from JSON and looks them up by name. Deserialize has ReadData fill a
 * fresh SkeletonData and publishes it only when the whole read succeeds, so no half-read data is
 * ever handed out. Whoever holds the earlier shared pointer keeps that data unchanged.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"

namespace engine::skeleton {

bool SkeletonData::HasSkin(const std::string& name) const { return std::find(skins.begin(), skins.end(), name) != skins.end(); }

const SkeletonAnimation* SkeletonData::FindAnimation(const std::string& name) const {
    // With duplicate names the first one listed wins. The pointer is into the vector, so it lasts
    // only while animations is unchanged.
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {

// Missing keys are fine and leave their part empty; a value of the wrong type stops the read with
// error set.
bool ReadData(const nlohmann::json& j, SkeletonData& out, std::string& error) {
    if (auto it = j.find("m_Skins"); it != j.end()) {
        if (!it->is_array()) return error = "\"m_Skins\" must be a list of names", false;
        for (const auto& s : *it) {
            if (!s.is_string()) return error = "a skin name is not a text", false;
            out.skins.push_back(s.get<std::string>());
        }
    }
    if (auto it = j.find("m_DefaultSkin"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return error = "\"m_DefaultSkin\" must be a text", false;
        out.defaultSkin = it->get<std::string>();
        // A default skin missing from the list is added to it, so that Skeleton::SetSkin accepts
        // it.
        if (!out.defaultSkin.empty() && !out.HasSkin(out.defaultSkin)) out.skins.push_back(out.defaultSkin);
    }
    if (auto it = j.find("m_Animations"); it != j.end()) {
        if (!it->is_array()) return error = "\"m_Animations\" must be a list", false;
        for (const auto& a : *it) {
            auto name = a.is_object() ? a.find("name") : a.end();
            if (!a.is_object() || name == a.end() || !name->is_string())
                return error = "an animation has no name", false;
            SkeletonAnimation animation{name->get<std::string>(), 0.0f};
            if (auto d = a.find("duration"); d != a.end()) {
                // The range is checked as a double, before narrowing: 1e39 is finite here but too
                // large for a float.
                if (!d->is_number() || !std::isfinite(d->get<double>()) || d->get<double>() < 0 ||
                    d->get<double>() > static_cast<double>(std::numeric_limits<float>::max()))
                    return error = "animation '" + animation.name + "' has a bad duration", false;
                animation.duration = d->get<float>();
            }
            out.animations.push_back(std::move(animation));
        }
    }
    return true;
}

}  // namespace

void SkeletonDataAsset::Deserialize(const nlohmann::json& data) {
    ScriptableObject::Deserialize(data);
    auto result = std::make_shared<SkeletonData>();
    std::string error;
    if (!data.is_object() || !ReadData(data, *result, error)) {
        // ReadData sets error whenever it fails, so an empty one means the value was no object.
        Debug::LogFormat(LogType::Error, "Skeleton data {0} could not be read: {1}", name(), error.empty() ? "not an object" : error);
        m_Data.reset();
        return;
    }
    m_Data = std::move(result);
}

}  // namespace engine::skeleton
