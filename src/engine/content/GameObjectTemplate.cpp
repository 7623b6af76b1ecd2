/*
 * Turns JSON into a checked tree of template nodes and keeps the table of layer names. Text goes
 * through Parse to FromJson, where one Reader walks the tree depth first and stops at the first
 * error. Component entries stay raw JSON, checked just far enough that instantiation can rely on a
 * text "$type". Layer names become numbers during this walk, so a name has to be in the table
 * before a template using it is read.
 */
#include "engine/content/GameObjectTemplate.h"

#include <map>
#include <mutex>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"

namespace engine::content {

namespace {

std::mutex s_LayerMutex;
// Callers hold s_LayerMutex for as long as they use the returned map. The std::less<> comparator
// lets LayerFromName search by string_view without building a string.
std::map<std::string, int, std::less<>>& Layers() {
    static std::map<std::string, int, std::less<>> s_Layers = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    return s_Layers;
}

struct Reader {
    std::string source;
    std::string error;
    // Counts over the whole tree, not per branch, so a Reader serves a single root.
    std::size_t nodes = 0;

    bool Fail(const std::string& text) {
        error = "template " + source + ": " + text;
        return false;
    }

    bool ReadNode(const nlohmann::json& j, GameObjectTemplate::Node& node, int depth) {
        // The root has depth 0, so an object at depth 64 still passes and one at 65 is refused.
        // This also bounds the recursion that later builds the tree.
        if (depth > GameObjectTemplate::kMaxDepth) return Fail("nested deeper than " + std::to_string(GameObjectTemplate::kMaxDepth));
        if (++nodes > GameObjectTemplate::kMaxNodes) return Fail("holds too many objects");
        if (!j.is_object()) return Fail("an object is not a JSON object");
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail("\"name\" must be a text");
            node.name = it->get<std::string>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // Numbers from 0 to 31 are taken; 32 ends in the error below, as does a name for which
            // LayerFromName gives -1.
            if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32) {
                node.layer = it->get<int>();
            } else if (it->is_string() && GameObjectTemplate::LayerFromName(it->get<std::string>()) >= 0) {
                node.layer = GameObjectTemplate::LayerFromName(it->get<std::string>());
            } else {
                return Fail("object '" + node.name + "' names an unknown layer " + it->dump());
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) return Fail("\"active\" must be true or false");
            node.active = it->get<bool>();
        }
        // A tag that is not a text is passed over and the node keeps "Untagged"; the fields above
        // fail the parse instead.
        if (auto it = j.find("tag"); it != j.end() && it->is_string()) node.tag = it->get<std::string>();
        if (auto it = j.find("$id"); it != j.end()) node.id = *it;
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Fail("\"components\" must be a list");
            bool hasTransform = false;
            for (const auto& c : *it) {
                if (!c.is_object()) return Fail("a component of '" + node.name + "' is not an object");
                auto type = c.find("$type");
                if (type == c.end() || !type->is_string()) return Fail("a component of '" + node.name + "' names no \"$type\"");
                const std::string& typeName = type->get_ref<const std::string&>();
                // A type not registered yet cannot be recognised as a transform and passes here,
                // which is why Builder::AddComponent checks again.
                if (const ComponentTypes::Info* info = ComponentTypes::Find(typeName); info && info->transform) {
                    if (hasTransform) return Fail("object '" + node.name + "' is given a second transform " + typeName);
                    hasTransform = true;
                }
                node.components.push_back(c);
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Fail("\"children\" must be a list");
            // Sized once before the loop, so the reference given to each recursive call stays
            // valid while its subtree is read.
            node.children.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!ReadNode((*it)[i], node.children[i], depth + 1)) return false;
        }
        return true;
    }
};

}  // namespace

std::shared_ptr<GameObjectTemplate> GameObjectTemplate::Parse(std::string_view json, std::string source, std::string& error) {
    std::string parseError;
    auto data = ParseJson(json, parseError);
    if (data.is_discarded()) {
        error = "template " + source + ": not valid JSON: " + parseError;
        return nullptr;
    }
    return FromJson(data, std::move(source), error);
}

std::shared_ptr<GameObjectTemplate> GameObjectTemplate::FromJson(const nlohmann::json& json, std::string source, std::string& error) {
    Reader reader{source, {}, 0};
    auto result = std::make_shared<GameObjectTemplate>();
    if (!reader.ReadNode(json, result->m_Root, 0)) {
        error = reader.error;
        return nullptr;
    }
    // An unnamed root takes the source for both names: with source "crate", template and root
    // object are both called "crate".
    result->m_Name = result->m_Root.name.empty() ? source : result->m_Root.name;
    if (result->m_Root.name.empty()) result->m_Root.name = result->m_Name;
    return result;
}

void GameObjectTemplate::SetLayerName(std::string name, int layer) {
    std::lock_guard lock(s_LayerMutex);
    Layers()[std::move(name)] = layer;
}

int GameObjectTemplate::LayerFromName(std::string_view name) {
    std::lock_guard lock(s_LayerMutex);
    auto it = Layers().find(name);
    return it == Layers().end() ? -1 : it->second;
}

}  // namespace engine::content
