/*
 * Fills a SpriteAsset from JSON from the top down: the asset reads its groups, each group its
 * sprites.
 */
#include "widgets/mesh/SpriteAsset.h"

#include "engine/assets/Serialized.h"

namespace {

using engine::serialized::Read;

void ReadInfor(const nlohmann::json& data, SpriteInfor& out) {
    Read(data, "ID", out.ID);
    Read(data, "name", out.name);
    Read(data, "pivot", out.pivot);
    Read(data, "rect", out.rect);
    Read(data, "tag", out.tag);
    Read(data, "uv", out.uv);
}

void ReadGroup(const nlohmann::json& data, SpriteInforGroup& out) {
    Read(data, "tag", out.tag);
    Read(data, "width", out.width);
    Read(data, "size", out.size);
    // Each item is read straight into the element just appended. A list that is absent or not an
    // array adds no sprites.
    if (auto it = data.find("listSpriteInfor"); it != data.end() && it->is_array())
        for (const nlohmann::json& item : *it) ReadInfor(item, out.listSpriteInfor.emplace_back());
}

}  // namespace

void SpriteAsset::Deserialize(const nlohmann::json& data) {
    Read(data, "ID", ID);
    Read(data, "_IsStatic", _IsStatic);
    if (auto it = data.find("listSpriteGroup"); it != data.end() && it->is_array()) {
        // Reading again replaces the old groups, but only when the data has an array for them;
        // otherwise they stay.
        listSpriteGroup.clear();
        for (const nlohmann::json& item : *it) ReadGroup(item, listSpriteGroup.emplace_back());
    }
}
