#pragma once
// A blink mask (centre, horizontal and vertical scale, soft edge) over a blurred copy of the
// picture, and the timeline track family that animates it.
#include <memory>

#include "engine/anim/Playable.h"
#include "engine/anim/Timeline.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Component.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/RenderPipeline.h"

namespace VorelRP {

class BlinkPass : public engine::render::ScriptableRenderPass {
public:
    BlinkPass(engine::render::Material* material, engine::render::Material* blur);
    void UpdateBlur(float blur) { m_Blur = blur; }
    void Configure(engine::render::CommandList& cmd, const engine::render::RenderTextureDescriptor& cameraTarget) override;
    void Execute(engine::render::RenderContext& context, const engine::render::CameraRenderData& data) override;
    void OnCameraCleanup(engine::render::CommandList& cmd) override;

    float m_Blur = 0;
    // Handles: the component that owns the materials may go while the pass is queued.
    engine::ObjRef<engine::render::Material> m_Material;
    engine::ObjRef<engine::render::Material> m_BlurMaterial;
    std::string m_ColorHandle = "_BlinkTexture";
    std::string m_BlurHandle = "_BlurTexture";
    std::string m_Source;  // the camera colour of the camera being rendered
};

class Blink : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("VorelRP.Blink")
    static constexpr const char* kBlinkShader = "VorelRP/Hidden/Blink";
    static constexpr const char* kBlurShader = "VorelRP/Hidden/GaussianBlur";

    engine::Color color{0, 0, 0, 0};
    engine::Vector2 center{0.5f, 0.5f};
    float horizontalScale = 1;
    float verticalScale = 1;
    float smoothness = 0.2f;
    float blur = 0;
    engine::render::Shader* m_Shader = nullptr;
    engine::render::Shader* m_BlurShader = nullptr;

    ~Blink() override;
    void OnEnable() override;
    void OnDisable() override;
    BlinkPass* pass() const { return m_BlinkPass.get(); }
    // The shaders are named; an unknown name leaves the built-in one to be looked up.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    engine::render::Material* material() const { return m_Material.Get(); }

private:
    void BeginCameraRendering(engine::render::ScriptableRenderContext& context, engine::render::Camera* camera);
    engine::ObjRef<engine::render::Material> m_Material;
    engine::ObjRef<engine::render::Material> m_BlurMaterial;
    std::shared_ptr<BlinkPass> m_BlinkPass;
    bool m_Subscribed = false;
};

}  // namespace VorelRP

namespace VorelRP {

class BlinkBehaviour : public engine::anim::PlayableBehaviour {
public:
    engine::Color color{0, 0, 0, 0};
    engine::Vector2 center{0.5f, 0.5f};
    float horizontalScale = 1;
    float verticalScale = 1;
    float smoothness = 0.2f;
    float blur = 0;
};

// Mixes the clips' values over the component's own; a value changed by something else since
// the mixer's last write becomes the new default.
class BlinkMixerBehaviour : public engine::anim::PlayableBehaviour {
public:
    void ProcessFrame(engine::anim::Playable playable, const engine::anim::FrameData& info, engine::Object* playerData) override;

    engine::Color m_DefaultColor{0, 0, 0, 0}, m_AssignedColor{0, 0, 0, 0};
    engine::Vector2 m_DefaultCenter{0, 0}, m_AssignedCenter{0, 0};
    float m_DefaultHorizontalScale = 0, m_AssignedHorizontalScale = 0;
    float m_DefaultVerticalScale = 0, m_AssignedVerticalScale = 0;
    float m_DefaultSmoothness = 0, m_AssignedSmoothness = 0;
    float m_DefaultBlur = 0, m_AssignedBlur = 0;
};

// "template": {"color", "center", "horizontalScale", "verticalScale", "smoothness", "blur"}
class BlinkClip : public engine::anim::PlayableAsset {
public:
    ENGINE_TYPE_NAME("VorelRP.BlinkClip")
    static constexpr int kClipCapsBlending = engine::anim::ClipCaps::Blending;
    BlinkClip() { templateBehaviour.color = engine::Color(0, 0, 0, 1); }
    BlinkBehaviour templateBehaviour;
    int clipCaps() const override { return kClipCapsBlending; }
    engine::anim::Playable CreatePlayable(engine::anim::PlayableGraph graph, engine::GameObject* owner = nullptr) override {
        (void)owner;
        return engine::anim::Playable::Create(graph, std::make_shared<BlinkBehaviour>(templateBehaviour));
    }
    void Deserialize(const nlohmann::json& data) override;
};

class BlinkTrack : public engine::anim::TrackAsset {
public:
    ENGINE_TYPE_NAME("VorelRP.BlinkTrack")
    engine::anim::Playable CreateTrackMixer(engine::anim::PlayableGraph graph, engine::GameObject* owner, int inputCount) override {
        (void)owner;
        return engine::anim::Playable::Create(graph, std::make_shared<BlinkMixerBehaviour>(), inputCount);
    }
};

}  // namespace VorelRP
