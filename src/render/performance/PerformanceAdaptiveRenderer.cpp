/*
 * Switches parts of an object on or off by comparing the device tier with a configured level.
 * UpdateRendering turns the rule into one boolean and passes it first to
 * UpdateAdditionalComponents, which handles child particles and skeletons, and then to the
 * subclass's UpdateRenderer. It runs from Start, from the two setters when their value changes,
 * and from the tier event, to which the component is subscribed only between OnEnable and
 * OnDisable. The handler is built in Awake, so Awake must come before both.
 */
#include "render/performance/PerformanceAdaptiveRenderer.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"

// The numbers must stay in step with the enumerators declared in the header.
ENGINE_ENUM_NAMES(CV::Performance::PerformanceAdaptiveRenderer::AdaptiveOperation, {"Equals", 0}, {"NotEqual", 1},
                  {"Greater", 2}, {"Less", 3});
ENGINE_ENUM_NAMES(CV::Performance::PerformanceSuggestion::PerformanceLevel, {"Unknown", 0}, {"Low", 1}, {"Mid", 2}, {"High", 3});

namespace CV::Performance {

namespace {
// Shared scratch lists, reused by every instance.
std::vector<engine::render::ParticleSystem*>& ParticleScratch() {
    // One list serves all instances, so nothing called while it is being walked may start another
    // UpdateAdditionalComponents; that would replace the list under the loop.
    static std::vector<engine::render::ParticleSystem*> s_List;
    return s_List;
}
std::vector<engine::skeleton::SkeletonGraphic*>& SkeletonScratch() {
    static std::vector<engine::skeleton::SkeletonGraphic*> s_List;
    return s_List;
}

using engine::content::ReadRefs;
}  // namespace

// The tier is the left operand and both comparisons are strict: Greater with level Mid is on for
// High alone. Greater and Less rely on the enumerators rising from Low to High.
bool PerformanceAdaptiveRenderer::Evaluate(AdaptiveOperation operation, PerformanceLevel level, PerformanceLevel tier) {
    if (level == PerformanceLevel::Unknown) return false;
    switch (operation) {
        case AdaptiveOperation::Equals: return tier == level;
        case AdaptiveOperation::NotEqual: return tier != level;
        case AdaptiveOperation::Greater: return tier > level;
        case AdaptiveOperation::Less: return tier < level;
    }
    return true;
}

void PerformanceAdaptiveRenderer::UpdateRendering() {
    // The Unknown test comes first so that an unconfigured component does not trigger the tier
    // decision and its device report.
    const bool enable = m_RenderingLevel != PerformanceLevel::Unknown &&
                        Evaluate(m_Operation, m_RenderingLevel, PerformanceSuggestion::GetPerformanceLevel());
    UpdateAdditionalComponents(enable);
    UpdateRenderer(enable);
}

// Applies the rule at once, whether or not the component is enabled.
void PerformanceAdaptiveRenderer::set_operation(AdaptiveOperation value) {
    if (m_Operation == value) return;
    m_Operation = value;
    UpdateRendering();
}

void PerformanceAdaptiveRenderer::set_renderingLevel(PerformanceLevel value) {
    if (m_RenderingLevel == value) return;
    m_RenderingLevel = value;
    UpdateRendering();
}

void PerformanceAdaptiveRenderer::Awake() {
    // The handler holds an object reference instead of a bare this and does nothing once that
    // yields null. It ignores the level it is handed, because UpdateRendering reads the tier
    // again, and OverridePerformanceLevel stores the new one before it raises the event.
    m_OnPerformanceLevelCallback = engine::ConcurrentEvent<PerformanceLevel>::Handler(
        [self = engine::ObjRef<PerformanceAdaptiveRenderer>(this)](PerformanceLevel) {
            if (PerformanceAdaptiveRenderer* r = self.Get()) r->UpdateRendering();
        });
}

// Subscribing evaluates nothing by itself; the first evaluation comes from Start.
void PerformanceAdaptiveRenderer::OnEnable() { PerformanceSuggestion::OnPerformanceLevelChanged.Add(m_OnPerformanceLevelCallback); }

void PerformanceAdaptiveRenderer::OnDisable() {
    PerformanceSuggestion::OnPerformanceLevelChanged.Remove(m_OnPerformanceLevelCallback);
}

// The camera, group and UI subclasses keep this step, while the component and game object ones
// override it with an empty body.
void PerformanceAdaptiveRenderer::UpdateAdditionalComponents(bool enable) {
    auto& particles = ParticleScratch();
    particles = gameObject()->GetComponentsInChildren<engine::render::ParticleSystem>();
    for (engine::render::ParticleSystem* p : particles) {
        if (enable)
            p->Play();
        else
            p->Stop();
    }
    // Leaves no pointers in the static list that could outlive their objects.
    particles.clear();
    auto& skeletons = SkeletonScratch();
    skeletons = gameObject()->GetComponentsInChildren<engine::skeleton::SkeletonGraphic>();
    for (engine::skeleton::SkeletonGraphic* s : skeletons) {
        if (enable)
            s->Initialize(true);
        else
            s->Clear();
    }
    skeletons.clear();
}

// Only fills the fields and applies nothing. Subclasses with lists of their own call this first;
// without it the level would stay Unknown and the rule always off.
void PerformanceAdaptiveRenderer::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_Operation", m_Operation);
    Read(data, "m_RenderingLevel", m_RenderingLevel);
}

// ---- the subclasses

void PerformanceAdaptiveCameraRenderer::UpdateRenderer(bool enable) {
    // Looked up on first use and kept; while none is found, each call searches again.
    if (!m_CameraData.Get()) m_CameraData = engine::ObjRef(GetComponent<engine::render::CameraData>());
    if (engine::render::CameraData* data = m_CameraData.Get()) data->set_renderPostProcessing(enable);
}

void PerformanceAdaptiveComponentRenderer::UpdateRenderer(bool enable) {
    // References that resolve to null are skipped, so one empty entry does not stop the rest.
    for (const auto& ref : m_Components)
        if (engine::Behaviour* b = ref.Get()) b->set_enabled(enable);
}

void PerformanceAdaptiveComponentRenderer::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    PerformanceAdaptiveRenderer::Deserialize(data, resolver);
    ReadRefs(data, "m_Components", resolver, m_Components);
}

void PerformanceAdaptiveGameObjectRenderer::UpdateRenderer(bool enable) { gameObject()->SetActive(enable); }

void PerformanceAdaptiveGroupRenderer::UpdateRenderer(bool enable) {
    for (const auto& ref : m_Renderers)
        if (engine::render::Renderer* r = ref.Get()) r->set_enabled(enable);
}

void PerformanceAdaptiveGroupRenderer::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    PerformanceAdaptiveRenderer::Deserialize(data, resolver);
    ReadRefs(data, "m_Renderers", resolver, m_Renderers);
}

void PerformanceAdaptiveUIRenderer::UpdateRenderer(bool enable) {
    if (!m_CanvasGroup.Get()) m_CanvasGroup = engine::ObjRef(GetComponent<engine::ui::CanvasGroup>());
    engine::ui::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group) return;
    // Hides the group without deactivating its object. Raycasts are switched together with alpha,
    // so that the invisible group does not go on catching input.
    group->set_alpha(enable ? 1.0f : 0.0f);
    group->set_blocksRaycasts(enable);
}

// Lists the concrete subclasses only; the base has a pure virtual UpdateRenderer and cannot be
// created.
void RegisterPerformanceTypes() {
    using engine::content::ComponentTypes;
    ComponentTypes::Register<PerformanceAdaptiveCameraRenderer>(PerformanceAdaptiveCameraRenderer::kTypeName);
    ComponentTypes::Register<PerformanceAdaptiveComponentRenderer>(PerformanceAdaptiveComponentRenderer::kTypeName);
    ComponentTypes::Register<PerformanceAdaptiveGameObjectRenderer>(PerformanceAdaptiveGameObjectRenderer::kTypeName);
    ComponentTypes::Register<PerformanceAdaptiveGroupRenderer>(PerformanceAdaptiveGroupRenderer::kTypeName);
    ComponentTypes::Register<PerformanceAdaptiveUIRenderer>(PerformanceAdaptiveUIRenderer::kTypeName);
}

}  // namespace CV::Performance
