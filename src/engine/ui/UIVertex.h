#pragma once
// The vertex of the canvas' vertex builder.
#include "engine/core/math/Math.h"

namespace engine::ui {

struct UIVertex {
    static constexpr Vector3 kDefaultNormal{0.0f, 0.0f, -1.0f};
    static constexpr Vector4 kDefaultTangent{1.0f, 0.0f, 0.0f, -1.0f};

    // Every member has its default: provided, so a vertex emplaced in a builder is written
    // once (a value-initialised aggregate is zero-filled first).
    constexpr UIVertex() {}

    Vector3 position;
    Vector3 normal = kDefaultNormal;
    Vector4 tangent = kDefaultTangent;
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
