#pragma once
// Components that switch something on or off by the device tier: post-processing, behaviours,
// an object, renderers or a UI group. The base holds the rule "compare the tier with my
// level"; each subclass says what on and off mean. Evaluated in the first frame and on every
// tier change while enabled.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "render/performance/PerformanceSuggestion.h"

namespace engine::content {
class TemplateResolver;
}
namespace engine::render {
class CameraData;
class ParticleSystem;
class Renderer;
}  // namespace engine::render
namespace engine::ui {
class CanvasGroup;
}
namespace engine::skeleton {
class SkeletonGraphic;
}

namespace CV::Performance {

class PerformanceAdaptiveRenderer : public engine::Behaviour {
public:
    enum class AdaptiveOperation : std::int32_t { Equals = 0, NotEqual = 1, Greater = 2, Less = 3 };
    using PerformanceLevel = PerformanceSuggestion::PerformanceLevel;

    AdaptiveOperation operation() const { return m_Operation; }
    // A new value re-evaluates; the same value does nothing.
    void set_operation(AdaptiveOperation value);
    PerformanceLevel renderingLevel() const { return m_RenderingLevel; }
    void set_renderingLevel(PerformanceLevel value);

    // Evaluate the rule and apply it.
    void UpdateRendering();
    // The rule alone: Unknown is always off, an operation outside the enumeration always on.
    static bool Evaluate(AdaptiveOperation operation, PerformanceLevel level, PerformanceLevel tier);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void Start() override { UpdateRendering(); }
    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateAdditionalComponents(bool enable);
    virtual void UpdateRenderer(bool enable) = 0;

private:
    AdaptiveOperation m_Operation = AdaptiveOperation::Equals;
    PerformanceLevel m_RenderingLevel = PerformanceLevel::Unknown;
    engine::ConcurrentEvent<PerformanceLevel>::Handler m_OnPerformanceLevelCallback;
};

class PerformanceAdaptiveCameraRenderer : public PerformanceAdaptiveRenderer {
public:
    ENGINE_TYPE_NAME("CV.Performance.PerformanceAdaptiveCameraRenderer")

protected:
    void UpdateRenderer(bool enable) override;

private:
    engine::ObjRef<engine::render::CameraData> m_CameraData;
};

class PerformanceAdaptiveComponentRenderer : public PerformanceAdaptiveRenderer {
public:
    ENGINE_TYPE_NAME("CV.Performance.PerformanceAdaptiveComponentRenderer")
    std::vector<engine::ObjRef<engine::Behaviour>> m_Components;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void UpdateAdditionalComponents(bool) override {}
    void UpdateRenderer(bool enable) override;
};

class PerformanceAdaptiveGameObjectRenderer : public PerformanceAdaptiveRenderer {
public:
    ENGINE_TYPE_NAME("CV.Performance.PerformanceAdaptiveGameObjectRenderer")

protected:
    void UpdateAdditionalComponents(bool) override {}
    void UpdateRenderer(bool enable) override;
};

class PerformanceAdaptiveGroupRenderer : public PerformanceAdaptiveRenderer {
public:
    ENGINE_TYPE_NAME("CV.Performance.PerformanceAdaptiveGroupRenderer")
    std::vector<engine::ObjRef<engine::render::Renderer>> m_Renderers;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void UpdateRenderer(bool enable) override;
};

class PerformanceAdaptiveUIRenderer : public PerformanceAdaptiveRenderer {
public:
    ENGINE_TYPE_NAME("CV.Performance.PerformanceAdaptiveUIRenderer")

protected:
    void UpdateRenderer(bool enable) override;

private:
    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
};

// Lets scene templates name the adaptive renderers (the culling-mask one lives with the
// camera utilities in the UI area).
void RegisterPerformanceTypes();

}  // namespace CV::Performance
