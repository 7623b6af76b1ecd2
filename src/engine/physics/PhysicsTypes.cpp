/*
 * Registers the box, sphere and 2D polygon colliders with the component registry, giving it for
 * each type one function that fills a component from JSON and one that copies a component onto a
 * clone. Both go through the public setters, so whatever a setter does besides storing the value
 * happens here too. Box and sphere share helpers for the enabled and trigger flags; the polygon
 * handles its enabled flag itself, since it derives from Behaviour and not from Collider.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

using content::CloneMap;
using content::ComponentTypes;
using content::TemplateResolver;
using Json = nlohmann::json;
using serialized::Read;

// A setter runs only when Read returns true, so a field that was not read leaves the collider's
// current value alone.
void ReadCollider(Collider& c, const Json& j) {
    bool enabled = c.enabled(), trigger = c.isTrigger();
    if (Read(j, "m_Enabled", enabled)) c.set_enabled(enabled);
    if (Read(j, "m_IsTrigger", trigger)) c.set_isTrigger(trigger);
}

void CopyCollider(const Collider& s, Collider& t) {
    t.set_enabled(s.enabled());
    t.set_isTrigger(s.isTrigger());
}

}  // namespace

void RegisterPhysicsTypes() {
    ComponentTypes::Register<BoxCollider>(
        BoxCollider::kTypeName,
        [](BoxCollider& c, const Json& j, const TemplateResolver&) {
            ReadCollider(c, j);
            Vector3 v;
            if (Read(j, "m_Center", v)) c.set_center(v);
            if (Read(j, "m_Size", v)) c.set_size(v);
        },
        [](const BoxCollider& s, BoxCollider& t, const CloneMap&) {
            CopyCollider(s, t);
            t.set_center(s.center());
            t.set_size(s.size());
        });
    ComponentTypes::Register<SphereCollider>(
        SphereCollider::kTypeName,
        [](SphereCollider& c, const Json& j, const TemplateResolver&) {
            ReadCollider(c, j);
            Vector3 v;
            float radius = 0;
            if (Read(j, "m_Center", v)) c.set_center(v);
            if (Read(j, "m_Radius", radius)) c.set_radius(radius);
        },
        [](const SphereCollider& s, SphereCollider& t, const CloneMap&) {
            CopyCollider(s, t);
            t.set_center(s.center());
            t.set_radius(s.radius());
        });
    ComponentTypes::Register<PolygonCollider2D>(
        PolygonCollider2D::kTypeName,
        [](PolygonCollider2D& c, const Json& j, const TemplateResolver&) {
            bool enabled = c.enabled();
            if (Read(j, "m_Enabled", enabled)) c.set_enabled(enabled);
            Vector2 offset;
            if (Read(j, "m_Offset", offset)) c.set_offset(offset);
            std::vector<std::vector<Vector2>> paths;
            if (Read(j, "m_Paths", paths)) {
                // SetPath refuses an index at or past the path count, so the count has to be set
                // first: two paths in the JSON give set_pathCount(2), then SetPath(0) and
                // SetPath(1).
                c.set_pathCount(static_cast<int>(paths.size()));
                for (std::size_t i = 0; i < paths.size(); ++i) c.SetPath(static_cast<int>(i), paths[i]);
            }
        },
        [](const PolygonCollider2D& s, PolygonCollider2D& t, const CloneMap&) {
            t.set_enabled(s.enabled());
            t.set_offset(s.offset());
            // The same order as in the reader. Setting the count also drops paths the target has
            // beyond the source's.
            t.set_pathCount(s.pathCount());
            for (int i = 0; i < s.pathCount(); ++i) t.SetPath(i, s.GetPath(i));
        });
}

}  // namespace engine
