#pragma once
// The fog of war: square cells on a horizontal grid covering locked ground. Unlocking a region
// clears its cells; every locked cell picks a sprite set by which neighbours are clear. The
// cells in view are drawn as instanced quads per game camera, with a fade when cells change.
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/core/math/RectInt.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/ui/AnimationCurve.h"

namespace CV {

class FogManager : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.FogManager")
    static constexpr int kMaxInstances = 1023;
    static constexpr int kSpriteSets = 14;
    // The most cells m_Rect may cover: the grid is allocated whole.
    static constexpr long long kMaxCells = 16LL * 1024 * 1024;

    struct Fog {
        int id = 0;
        std::vector<engine::Vector2Int> cells;
    };

    struct Cell {
        int index() const { return m_Index; }
        // The old value moves into lastIndex.
        void set_index(int value) {
            lastIndex = m_Index;
            m_Index = value;
        }
        bool state = false;  // unlocked
        int lastIndex = 0;

    private:
        int m_Index = 0;
    };

    class SpriteSet {
    public:
        std::vector<engine::ObjRef<engine::render::Sprite>> m_Sprites;
        // The first with fewer than 2 sprites, else a random one at every call.
        engine::render::Sprite* GetSprite() const;
    };

    // Settings.
    engine::RectInt m_Rect{-200, -200, 400, 400};
    engine::Vector2 m_CellSize{1, 1};
    engine::ObjRef<engine::render::Material> m_Material;
    engine::AnimationCurve m_AnimCurve = engine::AnimationCurve::EaseInOut(0, -1, 2, 1);
    std::vector<SpriteSet> m_Sprites;
    std::vector<int> m_InitializeIds;
    std::vector<Fog> m_Fogs;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    // Unlocks one region with a fade; an unlocked or unknown id changes nothing.
    void Unlock(int id);
    // Debugging entry: region 1, and a refresh at the end of the frame.
    void Unlock1();

    // Index of a locked cell from its neighbours; clear(x, y) tells an unlocked neighbour.
    template <typename IsClear>
    static int IndexFromNeighbours(int x, int y, IsClear clear);

    // Null outside m_Rect.
    const Cell* CellAt(int x, int y) const;
    bool isInAnim() const { return m_IsInAnim; }
    engine::render::Mesh* mesh() const { return m_Mesh.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Inside(int x, int y) const { return m_Rect.Contains(engine::Vector2Int(x, y)); }
    bool Clear(int x, int y) const;
    Cell* At(int x, int y);
    void MarkDirty(int x, int y);
    void RefreshDirtyCells(bool flush);
    void StartFade();
    void EndFade();
    void EndOfFrame();
    engine::Vector4 SpriteRect(int index);
    void BeginCameraRendering(engine::render::ScriptableRenderContext& context, engine::render::Camera* camera);

    std::unordered_map<int, std::vector<engine::Vector2Int>> m_FogCells;
    std::set<int> m_UnlockIds;
    std::vector<Cell> m_Cells;
    engine::ObjRef<engine::render::Mesh> m_Mesh;
    std::set<std::pair<int, int>> m_DirtyCells;
    engine::Plane m_Plane;
    engine::render::MaterialPropertyBlock m_Block;
    std::vector<engine::Matrix4x4> m_MatrixQueue;
    std::vector<engine::Vector4> m_RectQueue;
    std::vector<engine::Vector4> m_LastRectQueue;
    std::vector<engine::Matrix4x4> m_Batch = std::vector<engine::Matrix4x4>(kMaxInstances);
    std::vector<engine::Vector4> m_BatchRects;
    std::vector<engine::Vector4> m_BatchLastRects;
    bool m_IsInAnim = false;
    float m_AnimEndTime = 0;
    bool m_Dirty = false;
    bool m_Created = false;
    bool m_Subscribed = false;
    int m_Step = 0;
    bool m_CellSizeLogged = false;
    bool m_SpriteLogged = false;
};

template <typename IsClear>
int FogManager::IndexFromNeighbours(int x, int y, IsClear clear) {
    if (clear(x, y + 1)) {
        if (clear(x + 1, y)) return 10;
        // Upper and left clear with the right locked has its own corner sprite.
        if (clear(x - 1, y)) return 13;
        return 2;
    }
    if (clear(x + 1, y)) return clear(x, y - 1) ? 11 : 3;
    if (clear(x, y - 1)) return clear(x - 1, y) ? 12 : 4;
    if (clear(x - 1, y)) return 5;
    if (clear(x + 1, y + 1)) return 6;
    if (clear(x + 1, y - 1)) return 7;
    if (clear(x - 1, y - 1)) return 8;
    if (clear(x - 1, y + 1)) return 9;
    return 0;
}

}  // namespace CV
