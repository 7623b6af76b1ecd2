#pragma once
// A post-processing volume: its profile blends in by weight (0..1), everywhere when global.
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace engine::render {

class Volume : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.render.Volume")
    Volume();
    ~Volume() override;
    float weight() const { return m_Weight; }
    // Clamped to 0..1; a value that is not a number reads as 0.
    void set_weight(float w) { m_Weight = w >= 0 ? (w <= 1 ? w : 1) : 0; }
    bool isGlobal = true;
    float priority = 0;
    std::string profile;

    // Every live volume, in creation order.
    static const std::vector<Volume*>& allVolumes();

private:
    float m_Weight = 1;
};

}  // namespace engine::render
