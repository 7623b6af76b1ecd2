#pragma once

namespace engine {

// Lets object templates name the colliders with their serialized fields:
//   {"$type": "engine.BoxCollider", "m_Center": [0, 0.5, 0], "m_Size": [1, 1, 1], "m_IsTrigger": false}
//   {"$type": "engine.SphereCollider", "m_Center": [0, 0, 0], "m_Radius": 0.5}
//   {"$type": "engine.PolygonCollider2D", "m_Offset": [0, 0], "m_Paths": [[[0, 0], [1, 0], [0, 1]]]}
// Each also reads "m_Enabled". Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine
