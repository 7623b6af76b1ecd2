/*
 * Fills a texture and its second buffer with the starting colour, and logs each initialisation and
 * update as a JSON event. Instances enter themselves in a shared list, from which FrameJson
 * gathers the events of the running frame. No step ends a frame here: frameEvents empties the log
 * when first touched under a new frame number, so Record and FrameJson both go through it.
 */
#include "engine/render/UpdatableRenderTexture.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {
using Json = nlohmann::json;

std::vector<UpdatableRenderTexture*>& Live() {
    static std::vector<UpdatableRenderTexture*> s_Live;
    return s_Live;
}

Json V3(const Vector3& v) { return {v.x, v.y, v.z}; }
Json V4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

struct ValueJson {
    Json operator()(float f) const { return f; }
    Json operator()(int i) const { return i; }
    Json operator()(const Color& c) const { return {c.r, c.g, c.b, c.a}; }
    Json operator()(const Vector4& v) const { return V4(v); }
    Json operator()(const Matrix4x4& m) const {
        Json out = Json::array();
        for (int i = 0; i < 16; ++i) out.push_back(m[i]);
        return out;
    }
    // An unset texture becomes JSON null, so it differs from a texture with an empty name.
    Json operator()(const ObjRef<Texture>& t) const { return t ? Json(t->name()) : Json(); }
    Json operator()(const std::vector<float>& a) const { return a; }
    Json operator()(const std::vector<Vector4>& a) const {
        Json out = Json::array();
        for (const Vector4& v : a) out.push_back(V4(v));
        return out;
    }
};

Json MaterialJson(const Material* m) {
    if (!m) return nullptr;
    Json values = Json::object();
    for (const ShaderValues::Entry& e : m->values().entries()) values[Shader::IdToName(e.id)] = std::visit(ValueJson{}, e.value);
    return {{"name", m->name()}, {"values", std::move(values)}};
}
}  // namespace

UpdatableRenderTexture::UpdatableRenderTexture(const RenderTextureDescriptor& desc) : RenderTexture(desc) { Live().push_back(this); }

UpdatableRenderTexture::~UpdatableRenderTexture() {
    std::erase(Live(), this);
    // The second buffer belongs to this texture and goes with it.
    if (RenderTexture* second = m_Second.Get()) Object::DestroyImmediate(second);
}

void UpdatableRenderTexture::Initialize() {
    ++m_InitializeCount;
    const std::vector<Color> cleared(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()), initializationColor);
    for (int e = 0; e < elementCount(); ++e) SetElementPixels(e, cleared);
    // This call makes the second buffer if there is none yet, so both start with the same colour.
    if (RenderTexture* second = GetDoubleBufferRenderTexture())
        for (int e = 0; e < second->elementCount(); ++e) second->SetElementPixels(e, cleared);
    Record({{"op", "Initialize"}});
}

void UpdatableRenderTexture::EnsureDoubleBufferConsistency() {
    if (!doubleBuffered) return;
    RenderTexture* second = m_Second.Get();
    // A buffer that matches in all four respects is kept with its content; otherwise it is
    // destroyed and a new one is made from the descriptor.
    if (second && second->width() == width() && second->height() == height() && second->format() == format() &&
        second->dimension() == dimension())
        return;
    if (second) Object::DestroyImmediate(second);
    second = Object::Create<RenderTexture>(descriptor());
    second->set_name(name() + " (second buffer)");
    m_Second = ObjRef<RenderTexture>(second);
}

RenderTexture* UpdatableRenderTexture::GetDoubleBufferRenderTexture() {
    if (!doubleBuffered) return nullptr;
    if (!m_Second) EnsureDoubleBufferConsistency();
    return m_Second.Get();
}

void UpdatableRenderTexture::Update(int count) {
    if (count < 1) return;
    m_UpdateCount += count;
    Json zones = Json::array();
    for (const UpdateZone& z : m_Zones)
        zones.push_back({{"center", V3(z.updateZoneCenter)}, {"size", V3(z.updateZoneSize)}, {"rotation", z.rotation},
                         {"pass", z.passIndex}, {"swap", z.needSwap}});
    // One event stands for the whole call: Update(3) adds 3 to the total but records a single
    // event with count 3. Zones and material values are copied now, so later changes do not alter
    // it.
    Record({{"op", "Update"}, {"count", count}, {"zones", std::move(zones)}, {"material", MaterialJson(m_Material.Get())}});
}

const std::vector<Json>& UpdatableRenderTexture::frameEvents() const {
    // Runs in a const method, hence the mutable fields. The starting frame of -1 matches no
    // ordinary frame number.
    if (m_EventsFrame != Time::frameCount()) {
        m_Events.clear();
        m_EventsFrame = Time::frameCount();
    }
    return m_Events;
}

void UpdatableRenderTexture::Record(Json event) {
    // Called for its reset: without it a new event would join the old frame's list and be cleared
    // with it at the next read.
    frameEvents();
    m_Events.push_back(std::move(event));
}

Json UpdatableRenderTexture::FrameJson() {
    Json out = Json::array();
    for (const UpdatableRenderTexture* t : Live())
        if (!t->frameEvents().empty()) out.push_back({{"texture", t->name()}, {"events", t->frameEvents()}});
    return out;
}

}  // namespace engine::render
