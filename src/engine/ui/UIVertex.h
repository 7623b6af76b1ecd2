#pragma once
// The vertex of the canvas' vertex builder.
#include "engine/core/math/Math.h"

namespace engine::ui {

struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0;
    Vector4 uv1;
    Vector4 uv2;
    Vector4 uv3;

    static UIVertex simpleVert() { return UIVertex{}; }
};

// A rebuilt mesh: what a graphic hands to its canvas renderer.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace engine::ui
