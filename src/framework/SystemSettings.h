#pragma once
#include "engine/assets/ScriptableObject.h"

namespace CV {

// Application switches applied once at start.
class SystemSettings : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.SystemSettings")

    bool m_RunInBackground = true;
    int m_ScreenSleepTime = -1;  // -1: the screen never sleeps
    int m_TargetFrameRate = 60;
    bool m_AutoPhysics = true;

    void Deserialize(const nlohmann::json& data) override;
    void Apply() const;
};

}  // namespace CV
