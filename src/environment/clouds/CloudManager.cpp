/*
 * Keeps the set of unlocked region ids and draws those regions' sprites into the mask texture.
 * Unlock only records and queues a region; the EndOfFrame step, added in OnEnable, does the
 * drawing in batches. Initialize starts over from the initial ids and hands the textures and
 * shadow values to the material and the shader globals, and the setters, OnEnable and Lock all go
 * through it.
 */
#include "environment/clouds/CloudManager.h"

#include "environment/Serialized.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"

namespace CV {

using engine::render::Shader;

CloudManager* CloudManager::Instance() {
    // A failed search is not remembered, so while no manager exists each call searches again.
    if (!s_Instance) s_Instance = engine::Object::FindObjectOfType<CloudManager>();
    return s_Instance.Get();
}

void CloudManager::set_renderTexture(engine::render::UpdatableRenderTexture* value) {
    // Setting the same texture must stay a no-op, because Initialize forgets the regions unlocked
    // at run time.
    if (value == m_RenderTexture.Get()) return;
    m_RenderTexture = engine::ObjRef<engine::render::UpdatableRenderTexture>(value);
    Initialize();
}

// Starts over: ids unlocked at run time are dropped and only the initial ids are unlocked again.
void CloudManager::set_fogs(std::vector<Fog> value) {
    m_Fogs = std::move(value);
    Initialize();
}

void CloudManager::set_initializeIds(std::vector<int> value) {
    m_InitializeIds = std::move(value);
    Initialize();
}

engine::render::Renderer* CloudManager::meshRenderer() {
    if (!m_MeshRenderer) m_MeshRenderer = gameObject()->GetComponent<engine::render::Renderer>();
    return m_MeshRenderer.Get();
}

void CloudManager::OnEnable() {
    // HasStep prevents a second step when one is already running. The lambda holds an ObjRef, not
    // this, so a step that outlives the component does nothing.
    if (engine::Player* player = engine::Player::Current(); player && !player->HasStep(m_Step))
        m_Step = player->AddStep(engine::PlayerPhase::EndOfFrame, "CloudManager", [ref = engine::ObjRef<CloudManager>(this)] {
            if (CloudManager* self = ref.Get()) self->EndOfFrame();
        });
    Initialize();
}

void CloudManager::OnDisable() {
    if (engine::Player* player = engine::Player::Current()) player->RemoveStep(m_Step);
    m_Step = 0;
}

void CloudManager::OnDestroy() {
    if (s_Instance.Get() == this) s_Instance = {};
}

void CloudManager::Initialize() {
    // Makes the next EndOfFrame initialise the texture before it stamps, so the regions queued
    // below are drawn after that and not lost to it.
    m_Dirty = true;
    m_UnlockIds.clear();
    m_DirtyFogs.clear();
    m_AnimDirtyFogs.clear();
    m_FogInfos.clear();
    // emplace keeps the first entry, so of two regions with the same id the later one is ignored.
    for (const Fog& fog : m_Fogs) m_FogInfos.emplace(fog.id, fog);
    // Needs m_FogInfos filled, and comes before the texture test so that IsUnlocked answers
    // correctly even when no texture is set.
    if (!m_InitializeIds.empty()) Unlock(m_InitializeIds, true);
    if (!m_RenderTexture) return;
    m_RenderTexture->EnsureDoubleBufferConsistency();
    engine::render::Renderer* renderer = meshRenderer();
    engine::render::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material) return;
    material->SetTexture("_LastMaskMap", m_RenderTexture.Get());
    material->SetTexture("_MaskMap", m_RenderTexture->GetDoubleBufferRenderTexture());
    // These values are copied to the shaders here, so a later change to m_Shadow's sizes or
    // intensities shows only after the next Initialize.
    const Shadow& s = m_Shadow;
    Shader::SetGlobalTexture("_G_CloudShadowmask", m_RenderTexture->GetDoubleBufferRenderTexture());
    Shader::SetGlobalFloat("_G_CloudShadowWidth", s.width);
    Shader::SetGlobalFloat("_G_CloudShadowHeight", s.height);
    Shader::SetGlobalVector("_G_CloudShadowOffset", engine::Vector4(s.offset1, s.offset2, 0, 0));
    Shader::SetGlobalFloat("_G_CloudShadowIntensity", s.intensityByWater);
    Shader::SetGlobalFloat("_G_CloudShadowIntensityBy3D", s.intensityBy3D);
    Shader::SetGlobalFloat("_G_CloudShadowIntensityBy2D", s.intensityBy2D);
    Shader::SetGlobalFloat("s_CloudEdgeMin", s.edgeMin);
    Shader::SetGlobalFloat("s_CloudEdgeMax", s.edgeMax);
    Shader::SetGlobalVector("_G_CloudShadowOrigin", engine::Vector4(s.origin.x, s.origin.y, 0, 0));
}

void CloudManager::Unlock(int id, bool immediately) {
    // A repeated id does nothing, even with the other value of immediately: a region waiting for
    // its fade is not moved to the immediate queue. An id without a region is still recorded as
    // unlocked, but queues nothing.
    if (!m_UnlockIds.insert(id).second) return;
    auto it = m_FogInfos.find(id);
    if (it == m_FogInfos.end()) return;
    (immediately ? m_DirtyFogs : m_AnimDirtyFogs).push_back(it->second);
}

void CloudManager::Unlock(const std::vector<int>& ids, bool immediately) {
    for (int id : ids) Unlock(id, immediately);
}

// There is no step that removes one region from the mask, so it is rebuilt from the ids to keep.
// With no initial ids, unlocked {1, 2, 3} and Lock(2) leave {1, 3}.
void CloudManager::Lock(int id) {
    if (m_FogInfos.count(id) == 0) return;
    // Copied before Initialize empties m_UnlockIds. Regions still waiting for a fade come back as
    // immediate ones.
    std::vector<int> keep;
    for (int unlocked : m_UnlockIds)
        if (unlocked != id) keep.push_back(unlocked);
    Initialize();
    Unlock(keep, true);
}

void CloudManager::SetVisible(bool visible) {
    if (engine::render::Renderer* renderer = meshRenderer()) renderer->set_enabled(visible);
    const engine::Vector2 o = m_Shadow.origin;
    // Hiding shifts only the origin sent to the shaders; m_Shadow.origin stays as it is, so
    // showing again restores it.
    const engine::Vector4 origin = visible ? engine::Vector4(o.x, o.y, 0, 0) : engine::Vector4(o.x + 99999, o.y + 99999, 0, 0);
    Shader::SetGlobalVector("_G_CloudShadowOrigin", origin);
}

void CloudManager::Stamp(std::vector<Fog>& list) {
    // The rectangle array holds 50 regions; the rest wait for later frames.
    const std::size_t n = std::min<std::size_t>(list.size(), kMaxRegions);
    m_Zones.clear();
    // Counts only usable regions, so m_UVRects[slot] and m_Zones[slot] describe the same one. If
    // the second of three has no texture, the first and third take slots 0 and 1.
    std::size_t slot = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Fog& fog = list[i];
        const engine::render::Sprite* sprite = fog.sprite.Get();
        const engine::render::Texture2D* texture = sprite ? sprite->texture() : nullptr;
        if (!texture || texture->width() <= 0 || texture->height() <= 0) {
            engine::Debug::LogFormat(engine::LogType::Warning, "CloudManager: region {0} has no sprite with a texture; it is skipped.", fog.id);
            continue;
        }
        const engine::Rect r = sprite->rect();
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        // The sprite's pixel rectangle as fractions of its texture: position (256, 0) and size 128
        // by 128 in a 512 by 256 texture give (0.5, 0, 0.25, 0.5).
        m_UVRects[slot] = engine::Vector4(r.xMin() / tw, r.yMin() / th, r.width() / tw, r.height() / th);
        m_Zones.push_back(engine::render::UpdateZone{fog.bounds.center(), fog.bounds.size(), 0, 0, true});
        ++slot;
    }
    // Skipped regions are removed too; otherwise they would be tried, and logged, again on every
    // frame.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    if (m_Zones.empty()) return;
    // The array goes over at its full length of 50; entries beyond the last zone may be left from
    // an earlier batch.
    if (engine::render::Material* material = m_RenderTexture->material()) material->SetVectorArray("_UVRects", m_UVRects);
    m_RenderTexture->SetUpdateZones(m_Zones);
    m_RenderTexture->Update(1);
}

void CloudManager::StartFade() {
    const auto& keys = m_AnimCurve.keys();
    // A curve without keys, or whose last key is not after time 0, gives no fade; the region is
    // already stamped by then.
    if (keys.empty() || !(keys.back().time > 0)) return;
    m_IsInAnim = true;
    // With the default curve, whose last key is at 2, the fade ends two seconds from now. A
    // further batch moves the end time on.
    m_AnimEndTime = engine::Time::time() + keys.back().time;
    engine::render::Renderer* renderer = meshRenderer();
    if (engine::render::Material* material = renderer ? renderer->sharedMaterial() : nullptr) material->EnableKeyword("_FOG_ANIMATION");
}

void CloudManager::EndFade() {
    m_IsInAnim = false;
    engine::render::Renderer* renderer = meshRenderer();
    if (engine::render::Material* material = renderer ? renderer->sharedMaterial() : nullptr) material->DisableKeyword("_FOG_ANIMATION");
}

void CloudManager::EndOfFrame() {
    if (!m_RenderTexture) return;
    if (m_Dirty) {
        m_Dirty = false;
        m_RenderTexture->Initialize();
    }
    m_RenderTexture->ClearUpdateZones();
    // Immediate regions go first and end a running fade; fading ones wait until that queue is
    // empty. With 120 immediate regions, three frames stamp 50, 50 and 20, and the first fading
    // batch follows in the fourth.
    if (!m_DirtyFogs.empty()) {
        Stamp(m_DirtyFogs);
        EndFade();
    } else if (!m_AnimDirtyFogs.empty()) {
        Stamp(m_AnimDirtyFogs);
        StartFade();
    }
    if (m_IsInAnim) {
        // The time left, not the time passed, so the curve is read backwards: the default one goes
        // from 1 at the start of the fade to -1 at its end.
        float r = m_AnimEndTime - engine::Time::time();
        if (r < 0) {
            EndFade();
            // A frame that overshoots the end still writes the curve's value at time 0, so the
            // fade finishes on the same value at any frame rate.
            r = 0;
        }
        engine::render::Renderer* renderer = meshRenderer();
        if (engine::render::Material* material = renderer ? renderer->sharedMaterial() : nullptr)
            material->SetFloat("_AnimDuration", m_AnimCurve.Evaluate(r));
    }
}

void CloudManager::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    namespace ser = engine::serialized;
    using VorelRP::serialized::ReadRange;
    engine::content::ReadEnabled(*this, data);
    // A missing or null m_Shadow keeps the current values; any other value that is not an object
    // is reported.
    if (auto shadow = data.find("m_Shadow"); shadow != data.end() && shadow->is_object()) {
        Shadow& s = m_Shadow;
        ReadRange(*shadow, "offset1", s.offset1, 0.0f, 0.3f);
        ReadRange(*shadow, "offset2", s.offset2, 0.0f, 0.3f);
        ReadRange(*shadow, "intensityByWater", s.intensityByWater, 0.0f, 1.0f);
        ReadRange(*shadow, "intensityBy3D", s.intensityBy3D, 0.0f, 1.0f);
        ReadRange(*shadow, "intensityBy2D", s.intensityBy2D, 0.0f, 1.0f);
        ser::Read(*shadow, "edgeMin", s.edgeMin);
        ser::Read(*shadow, "edgeMax", s.edgeMax);
        ser::Read(*shadow, "origin", s.origin);
        ser::Read(*shadow, "width", s.width);
        ser::Read(*shadow, "height", s.height);
    } else if (shadow != data.end() && !shadow->is_null()) {
        ser::ReportMismatch("m_Shadow", *shadow);
    }
    engine::render::UpdatableRenderTexture* texture = nullptr;
    if (resolver.ReadAsset(data, "m_RenderTexture", texture)) m_RenderTexture = engine::ObjRef<engine::render::UpdatableRenderTexture>(texture);
    VorelRP::serialized::ReadCurveKeys(data, "m_AnimCurve", m_AnimCurve);
    ser::Read(data, "m_InitializeIds", m_InitializeIds);
    VorelRP::serialized::ReadList(data, "m_Fogs", m_Fogs, [&](const nlohmann::json& e, Fog& fog) {
        ser::Read(e, "id", fog.id);
        if (auto b = e.find("bounds"); b != e.end() && b->is_object()) {
            engine::Vector3 center, extents;
            ser::Read(*b, "center", center);
            ser::Read(*b, "extents", extents);
            // The data holds half sizes, while this constructor takes the full size: extents (5,
            // 1, 5) become size (10, 2, 10).
            fog.bounds = engine::Bounds(center, extents * 2.0f);
        }
        // A value that yields no sprite leaves the reference null; the region is still loaded, and
        // Stamp skips it with a warning.
        if (auto s = e.find("sprite"); s != e.end()) fog.sprite = VorelRP::serialized::ObjectValue<engine::render::Sprite>(resolver, *s, "sprite");
    });
}

}  // namespace CV
