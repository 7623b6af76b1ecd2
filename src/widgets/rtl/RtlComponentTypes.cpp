/*
 * Registers the preprocessor with the component type table, giving it one function that reads a
 * template's JSON and one that copies an instance, and sets up its startup hook.
 */
#include "widgets/rtl/RtlComponentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "widgets/rtl/RTLTextPreprocessor.h"

namespace RTLGlyxMesh {

void RegisterRtlComponentTypes() {
    RTLTextPreprocessor::RegisterStartupHook();
    using engine::text::HorizontalAlignmentOptions;
    engine::content::ComponentTypes::Register<RTLTextPreprocessor>(
        "RTLGlyxMesh.RTLTextPreprocessor",
        [](RTLTextPreprocessor& p, const nlohmann::json& j, const engine::content::TemplateResolver&) {
            const auto it = j.find("m_HorizontalAlignment");
            if (it == j.end()) return;
            // The range is checked on the wide value, before narrowing to int: 4294967297 is
            // refused here, while a cast first could turn it into 1. Fractions and quoted numbers
            // fail the integer test.
            if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 3) {
                engine::Debug::LogFormat(engine::LogType::Warning, "RTLTextPreprocessor: m_HorizontalAlignment {0} is not 0 to 3; Left is used.",
                                         it->dump());
                return;
            }
            p.set_horizontalAlignment(static_cast<HorizontalAlignmentOptions>(it->get<int>()));
        },
        [](const RTLTextPreprocessor& s, RTLTextPreprocessor& t, const engine::content::CloneMap&) {
            // Only the alignment is copied; the clone looks up the text on its own object.
            t.set_horizontalAlignment(s.horizontalAlignment());
        });
}

}  // namespace RTLGlyxMesh
