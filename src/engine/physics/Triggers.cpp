// Trigger contacts: each fixed step, box and sphere colliders that overlap while one of them
// is a trigger send "OnTriggerEnter" once and "OnTriggerExit" when they part, to the
// components of both objects with the other collider as the argument. A collider that is
// disabled, loses its active object or is destroyed sends the exits of its contacts at once.
#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLocal.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// An unordered pair. The references may stop resolving while the contact is stored, so Get is
// called anew and tested before use.
struct Contact {
    ObjRef<Collider> a, b;
};

struct TriggerState {
    std::vector<Contact> contacts;
};

// A box as its world centre and three half-axes (scaled and turned with the object).
struct WorldBox {
    Vector3 center;
    Vector3 axis[3];
};

// Each half-axis keeps the object's scale in its length: size 2 on x under scale 3 gives a
// half-axis of length 3. The absolute values make a negative size act like its positive one.
WorldBox BoxOf(const BoxCollider& box) {
    const Matrix4x4& m = box.transform()->localToWorldMatrix();
    WorldBox w;
    w.center = m.MultiplyPoint3x4(box.center());
    const Vector3 half(std::fabs(box.size().x) * 0.5f, std::fabs(box.size().y) * 0.5f, std::fabs(box.size().z) * 0.5f);
    w.axis[0] = m.MultiplyVector(Vector3(half.x, 0, 0));
    w.axis[1] = m.MultiplyVector(Vector3(0, half.y, 0));
    w.axis[2] = m.MultiplyVector(Vector3(0, 0, half.z));
    return w;
}

void SphereOf(const SphereCollider& s, Vector3& center, float& radius) {
    center = s.transform()->TransformPoint(s.center());
    const Vector3 scale = s.transform()->lossyScale();
    radius = std::fabs(s.radius()) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

// Half the length of the box's shadow on the axis, multiplied by the axis's own length. The centre
// distance it is compared with carries the same factor, so axes need no normalising.
float Radius(const WorldBox& b, const Vector3& axis) {
    return std::fabs(Vector3::Dot(b.axis[0], axis)) + std::fabs(Vector3::Dot(b.axis[1], axis)) + std::fabs(Vector3::Dot(b.axis[2], axis));
}

// Separating axes of two parallelepipeds: the face normals of each and the edge crosses.
bool BoxesOverlap(const WorldBox& a, const WorldBox& b) {
    const Vector3 d = b.center - a.center;
    auto separated = [&](const Vector3& axis) {
        if (axis.sqrMagnitude() < 1e-12f) return false;  // parallel edges: covered by the faces
        // The strict comparison lets touching boxes overlap. Two unit boxes whose centres are 1
        // apart on x give 0.25 against 0.125 + 0.125 on the x face normal, so that axis does not
        // separate them.
        return std::fabs(Vector3::Dot(d, axis)) > Radius(a, axis) + Radius(b, axis);
    };
    // The normals come from crossing two half-axes because a sheared box's half-axes need not be
    // perpendicular to its faces.
    for (const WorldBox* box : {&a, &b})
        for (int i = 0; i < 3; ++i)
            if (separated(Vector3::Cross(box->axis[i], box->axis[(i + 1) % 3]))) return false;
    for (const Vector3& ea : a.axis)
        for (const Vector3& eb : b.axis)
            if (separated(Vector3::Cross(ea, eb))) return false;
    return true;
}

bool SphereBoxOverlap(const Vector3& center, float radius, const BoxCollider& box) {
    const Matrix4x4& m = box.transform()->localToWorldMatrix();
    if (std::fabs(m.determinant()) < 1e-12f) return false;  // flattened: no volume
    const Vector3 local = m.inverse().MultiplyPoint3x4(center) - box.center();
    const Vector3 half(std::fabs(box.size().x) * 0.5f, std::fabs(box.size().y) * 0.5f, std::fabs(box.size().z) * 0.5f);
    // A centre inside the box is left unchanged by the clamp, so its distance is 0 and it
    // overlaps.
    const Vector3 nearest(std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y), std::clamp(local.z, -half.z, half.z));
    // The nearest point goes back to world space because the radius is a world length.
    const Vector3 world = m.MultiplyPoint3x4(nearest + box.center());
    return (world - center).sqrMagnitude() <= radius * radius;
}

bool Overlap(const Collider& a, const Collider& b) {
    const auto* sa = dynamic_cast<const SphereCollider*>(&a);
    const auto* sb = dynamic_cast<const SphereCollider*>(&b);
    const auto* ba = dynamic_cast<const BoxCollider*>(&a);
    const auto* bb = dynamic_cast<const BoxCollider*>(&b);
    if (sa && sb) {
        Vector3 ca, cb;
        float ra, rb;
        SphereOf(*sa, ca, ra);
        SphereOf(*sb, cb, rb);
        return (ca - cb).sqrMagnitude() <= (ra + rb) * (ra + rb);
    }
    if (sa && bb) {
        Vector3 c;
        float r;
        SphereOf(*sa, c, r);
        return SphereBoxOverlap(c, r, *bb);
    }
    // Swapping the arguments lands in the sphere-box case above, so this recurses once.
    if (ba && sb) return Overlap(b, a);
    if (ba && bb) return BoxesOverlap(BoxOf(*ba), BoxOf(*bb));
    return false;
}

bool Same(const Contact& c, const Collider* a, const Collider* b) {
    return (c.a.Get() == a && c.b.Get() == b) || (c.a.Get() == b && c.b.Get() == a);
}

// A receiver that is null or has no object is skipped. The argument is stored as a Collider*, so a
// receiver has to cast the std::any to exactly that type, and on an exit the pointer is null if
// the other collider no longer resolves.
void Send(Collider* to, Collider* other, const char* message) {
    if (GameObject* go = to ? to->gameObject() : nullptr)
        go->SendMessage(message, std::any(other), SendMessageOptions::DontRequireReceiver);
}

void Exit(Contact c) {
    Collider* a = c.a.Get();
    Collider* b = c.b.Get();
    Send(a, b, "OnTriggerExit");
    Send(b, a, "OnTriggerExit");
}

void Step(TriggerState& state) {
    // Contacts that ended; a receiver may change colliders, so work on copies.
    std::vector<Contact> ended;
    // Ended contacts leave the list before any message goes out, so a receiver that leads to
    // EndTriggerContacts cannot make the same exit go out twice. A contact also ends when neither
    // collider is a trigger any more.
    std::erase_if(state.contacts, [&](const Contact& c) {
        Collider* a = c.a.Get();
        Collider* b = c.b.Get();
        const bool still = a && b && a->IsQueryable() && b->IsQueryable() && (a->isTrigger() || b->isTrigger()) && Overlap(*a, *b);
        if (!still) ended.push_back(c);
        return !still;
    });
    for (const Contact& c : ended) Exit(c);

    // Gathered after the exit messages, so changes their receivers made already count. These plain
    // pointers are used only in the pair loop, which sends nothing.
    std::vector<Collider*> live;
    for (Collider* c : Collider::All())
        if (c->IsQueryable() && (dynamic_cast<BoxCollider*>(c) || dynamic_cast<SphereCollider*>(c))) live.push_back(c);
    std::vector<Contact> started;
    // Starting j at i + 1 visits each pair once, 6 pairs for 4 colliders. The cheap tests come
    // first and the shape test last.
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            Collider* a = live[i];
            Collider* b = live[j];
            if (!a->isTrigger() && !b->isTrigger()) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (std::any_of(state.contacts.begin(), state.contacts.end(), [&](const Contact& c) { return Same(c, a, b); })) continue;
            if (!Overlap(*a, *b)) continue;
            Contact c{ObjRef<Collider>(a), ObjRef<Collider>(b)};
            // Stored before the enter messages, so a receiver that ends the contact finds it in
            // the list.
            state.contacts.push_back(c);
            started.push_back(c);
        }
    for (const Contact& c : started) {
        // Resolved again for each contact, since an earlier receiver may have destroyed a
        // collider.
        Collider* a = c.a.Get();
        Collider* b = c.b.Get();
        Send(a, b, "OnTriggerEnter");
        Send(b, a, "OnTriggerEnter");
    }
}

TriggerState& State() { return PlayerLocal<TriggerState>(PlayerPhase::FixedStep, "Physics.Triggers", [](TriggerState& s) { Step(s); }); }

}  // namespace

// Called for its side effect: asking for the state also hands PlayerLocal the step function.
void Collider::JoinTriggerStep() { State(); }

// Matches contacts by resolving their references to this collider, so it has to run while those
// still resolve. Contacts are removed first and the exits sent afterwards, which keeps the list
// from changing under erase_if when a receiver calls back in.
void Collider::EndTriggerContacts() {
    std::vector<Contact> ended;
    std::erase_if(State().contacts, [&](const Contact& c) {
        const bool mine = c.a.Get() == this || c.b.Get() == this;
        if (mine) ended.push_back(c);
        return mine;
    });
    for (const Contact& c : ended) Exit(c);
}

}  // namespace engine
