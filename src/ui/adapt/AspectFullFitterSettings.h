#pragma once
// The screen ratio below which marked rectangles fill their parent ("AspectFullFitterSettings"
// in the built-in asset folder; ratio 1 when there is none).
#include "engine/assets/ScriptableObject.h"

namespace CV::UISystem {

class AspectFullFitterSettings final : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.UISystem.AspectFullFitterSettings")
    static constexpr const char* kAssetPath = "AspectFullFitterSettings";

    AspectFullFitterSettings() { s_Instance = this; }

    // The settings last created or loaded; loads the asset, or makes an empty one, when none lives.
    static AspectFullFitterSettings* Instance();

    // Forgets the current settings; one made here for want of an asset is destroyed (teardown, tests).
    static void ResetInstance();

    float AspectRatio() const { return m_AspectRatio; }
    // A value approximately equal to the current one is ignored; another one is stored and
    // the screen is measured and broadcast again.
    void set_AspectRatio(float value);

    void Deserialize(const nlohmann::json& data) override;

private:
    float m_AspectRatio = 1.0f;
    bool m_Made = false;
    static inline engine::ObjRef<AspectFullFitterSettings> s_Instance;
};

}  // namespace CV::UISystem
