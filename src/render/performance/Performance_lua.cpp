// The scripts' face of the device tier.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "render/performance/PerformanceSuggestion.h"

namespace CV::Performance {

namespace {

// Every name registered here is a string that scripts look up at run time, so renaming a C++
// member leaves scripts working as long as its string stays.
void Bind(engine::lua::Env& env) {
    using Level = PerformanceSuggestion::PerformanceLevel;
    env.Class<PerformanceSuggestion>("CV.Performance.PerformanceSuggestion")
        .Function("GetPerformanceLevel", &PerformanceSuggestion::GetPerformanceLevel)
        .Function("OverridePerformanceLevel", &PerformanceSuggestion::OverridePerformanceLevel)
        .Function("GetGPUName", &PerformanceSuggestion::GetGPUName)
        .StaticEvent("OnPerformanceLevelChanged", &PerformanceSuggestion::OnPerformanceLevelChanged);
    // Scripts get named tiers to compare with, while OverridePerformanceLevel takes the plain
    // number, such as 3 for High.
    env.Enum<Level>("CV.Performance.PerformanceSuggestion.PerformanceLevel")
        .Value("Unknown", Level::Unknown)
        .Value("Low", Level::Low)
        .Value("Mid", Level::Mid)
        .Value("High", Level::High);
}

}  // namespace

// Passes only the function's address; the Env arrives later as Bind's argument.
void RegisterPerformanceLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV::Performance
