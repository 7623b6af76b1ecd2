#pragma once
// An inline-sprite table as authored content: groups of named sprites in one texture. Only
// the texture is read by the client (GraphicText reports it).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/render/Texture.h"

struct SpriteInfor {
    int ID = 0;
    std::string name;
    engine::Vector2 pivot;
    engine::Rect rect;
    engine::ObjRef<engine::render::Sprite> sprite;
    std::string tag;
    std::vector<engine::Vector2> uv;
};

struct SpriteInforGroup {
    std::string tag;
    std::vector<SpriteInfor> listSpriteInfor;
    float width = 24;
    float size = 1;
};

class SpriteAsset : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("SpriteAsset")
    int ID = 0;
    bool _IsStatic = false;
    engine::ObjRef<engine::render::Texture> texSource;
    std::vector<SpriteInforGroup> listSpriteGroup;

    // The plain fields and the groups; the texture and sprites are set by whoever loads them.
    void Deserialize(const nlohmann::json& data) override;
};
