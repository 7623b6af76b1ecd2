/*
 * Turns scene JSON into a SceneAsset: it checks the outer form, settles the name, then hands the
 * root list to GameObjectTemplate as the children of one made-up object. A failure at any step
 * yields null.
 */
#include "engine/content/SceneAsset.h"
#include "engine/core/JsonText.h"

namespace engine::content {

std::shared_ptr<SceneAsset> SceneAsset::Parse(std::string_view json, const std::string& source, std::string& error) {
    std::string parseError;
    auto data = ParseJson(json, parseError);
    if (data.is_discarded() || !data.is_object()) {
        error = "scene " + source + ": not a JSON object" + (parseError.empty() ? "" : ": " + parseError);
        return nullptr;
    }
    auto asset = std::make_shared<SceneAsset>();
    asset->m_Name = source;
    if (auto name = data.find("name"); name != data.end()) {
        if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
            error = "scene " + source + ": \"name\" must be a non-empty text";
            return nullptr;
        }
        asset->m_Name = name->get<std::string>();
    }
    auto roots = data.find("roots");
    if (roots == data.end() || !roots->is_array()) {
        error = "scene " + source + ": \"roots\" must be a list";
        return nullptr;
    }
    // One parent around the roots lets a single FromJson call see the whole scene, so a "$ref" in
    // one root can reach an "$id" in another.
    nlohmann::json top = {{"name", asset->m_Name}, {"children", *roots}};
    asset->m_Roots = GameObjectTemplate::FromJson(top, source, error);
    if (!asset->m_Roots) return nullptr;
    return asset;
}

}  // namespace engine::content
