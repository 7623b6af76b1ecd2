#pragma once
// The 2D colliders' world shapes follow their objects when the 2D stepper syncs transforms:
// at each fixed step by default, once per frame, or only when a script asks.

namespace engine {

enum class SimulationMode2D { FixedUpdate = 0, Update = 1, Script = 2 };

class Physics2D {
public:
    static inline SimulationMode2D simulationMode = SimulationMode2D::FixedUpdate;

    // Recomputes every 2D collider's world shape from its object's pose now.
    static void SyncTransforms();
};

}  // namespace engine
