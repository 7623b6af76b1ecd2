#pragma once
// Clouds over the areas the player has not unlocked. Each region stamps its sprite's shape into
// the double-buffered cloud mask when unlocked, at once or with a fade; the same mask feeds the
// cloud shadows through global shader values.
#include <array>
#include <map>
#include <set>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/AnimationCurve.h"
#include "engine/render/UpdatableRenderTexture.h"

namespace CV {

class CloudManager : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.CloudManager")
    static constexpr int kMaxRegions = 50;

    struct Fog {
        int id = 0;
        engine::Bounds bounds;
        engine::ObjRef<engine::render::Sprite> sprite;
    };

    struct Shadow {
        float offset1 = 0, offset2 = 0;
        float intensityByWater = 0, intensityBy3D = 0, intensityBy2D = 0;
        float edgeMin = 0, edgeMax = 0;
        engine::Vector2 origin;
        float width = 0, height = 0;
    };

    Shadow m_Shadow;
    engine::AnimationCurve m_AnimCurve = engine::AnimationCurve::EaseInOut(0, -1, 2, 1);

    // The first manager found in the loaded scenes, kept while it exists.
    static CloudManager* Instance();

    engine::render::UpdatableRenderTexture* renderTexture() const { return m_RenderTexture.Get(); }
    // A different texture initialises again.
    void set_renderTexture(engine::render::UpdatableRenderTexture* value);
    const std::vector<Fog>& fogs() const { return m_Fogs; }
    void set_fogs(std::vector<Fog> value);
    const std::vector<int>& initializeIds() const { return m_InitializeIds; }
    void set_initializeIds(std::vector<int> value);
    engine::render::Renderer* meshRenderer();

    // Fields as written; the component initialises when enabled.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    void Initialize();
    void Unlock(int id, bool immediately);
    void Unlock(const std::vector<int>& ids, bool immediately);
    void Lock(int id);
    void SetVisible(bool visible);

    bool isInAnim() const { return m_IsInAnim; }
    bool IsUnlocked(int id) const { return m_UnlockIds.count(id) != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EndOfFrame();
    // Stamps at most 50 regions from the front of the list and removes them from it.
    void Stamp(std::vector<Fog>& list);
    void StartFade();
    void EndFade();

    engine::ObjRef<engine::render::UpdatableRenderTexture> m_RenderTexture;
    std::vector<int> m_InitializeIds;
    std::vector<Fog> m_Fogs;
    std::map<int, Fog> m_FogInfos;
    std::set<int> m_UnlockIds;
    bool m_Dirty = false;
    std::vector<Fog> m_DirtyFogs;
    std::vector<Fog> m_AnimDirtyFogs;
    std::vector<engine::Vector4> m_UVRects = std::vector<engine::Vector4>(kMaxRegions);
    std::vector<engine::render::UpdateZone> m_Zones;
    engine::ObjRef<engine::render::Renderer> m_MeshRenderer;
    bool m_IsInAnim = false;
    float m_AnimEndTime = 0;
    int m_Step = 0;

    static inline engine::ObjRef<CloudManager> s_Instance;
};

}  // namespace CV
