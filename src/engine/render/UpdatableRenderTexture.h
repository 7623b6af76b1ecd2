#pragma once
// A render texture that an update material redraws in zones, double-buffered: each update
// reads the last content from the second buffer and swaps. Nothing is drawn; every
// initialisation and update of the current frame is recorded with its zones and the update
// material's values, for the frame record and for tests.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine::render {

struct UpdateZone {
    Vector3 updateZoneCenter;
    Vector3 updateZoneSize;
    float rotation = 0;
    int passIndex = 0;
    bool needSwap = true;
};

class UpdatableRenderTexture : public RenderTexture {
public:
    static constexpr const char* kTypeName = "engine.render.UpdatableRenderTexture";
    explicit UpdatableRenderTexture(const RenderTextureDescriptor& desc);
    ~UpdatableRenderTexture() override;

    Material* material() const { return m_Material.Get(); }
    void set_material(Material* material) { m_Material = ObjRef<Material>(material); }
    Color initializationColor{0, 0, 0, 0};
    bool doubleBuffered = true;

    // Content (both buffers) back to the initialisation colour.
    virtual void Initialize();
    // Makes the second buffer match this one's size and format.
    virtual void EnsureDoubleBufferConsistency();
    // The second buffer (made on first use); null when not double-buffered.
    RenderTexture* GetDoubleBufferRenderTexture();

    virtual void ClearUpdateZones() { m_Zones.clear(); }
    virtual void SetUpdateZones(std::vector<UpdateZone> zones) { m_Zones = std::move(zones); }
    const std::vector<UpdateZone>& updateZones() const { return m_Zones; }
    // Runs the update material over the zones count times (count below 1 does nothing).
    virtual void Update(int count = 1);

    int initializeCount() const { return m_InitializeCount; }
    int updateCount() const { return m_UpdateCount; }
    // This frame's initialisations and updates, oldest first.
    const std::vector<nlohmann::json>& frameEvents() const;
    // Every updatable texture's events of this frame ({"texture", "events"}), for the record.
    static nlohmann::json FrameJson();

    const char* GetTypeName() const override { return kTypeName; }

private:
    void Record(nlohmann::json event);
    ObjRef<Material> m_Material;
    ObjRef<RenderTexture> m_Second;
    std::vector<UpdateZone> m_Zones;
    int m_InitializeCount = 0;
    int m_UpdateCount = 0;
    mutable long long m_EventsFrame = -1;
    mutable std::vector<nlohmann::json> m_Events;
};

}  // namespace engine::render
