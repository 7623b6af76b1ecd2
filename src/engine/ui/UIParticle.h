#pragma once
// A canvas graphic that shows particle systems inside the UI. Particles are not simulated
// here, so it draws nothing; it lists the systems it shows so UI code can tell particle
// graphics from the rest.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::ui {

class UIParticle : public MaskableGraphic {
public:
    static constexpr const char* kTypeName = "engine.ui.UIParticle";
    const char* GetTypeName() const override { return kTypeName; }

    const std::vector<ObjRef<render::ParticleSystem>>& particles() const { return m_Particles; }
    void set_particles(std::vector<ObjRef<render::ParticleSystem>> list) { m_Particles = std::move(list); }

protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }

private:
    std::vector<ObjRef<render::ParticleSystem>> m_Particles;
};

}  // namespace engine::ui
