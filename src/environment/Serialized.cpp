/*
 * Turns a JSON array of keys into a curve, all or nothing: keys gather in a local list, and out is
 * assigned only after the last one passes.
 */
#include "environment/Serialized.h"

namespace VorelRP::serialized {

using Json = nlohmann::json;

bool ReadCurveKeys(const Json& data, const char* field, engine::AnimationCurve& out) {
    auto it = data.find(field);
    if (it == data.end() || it->is_null()) return false;
    std::vector<engine::Keyframe> keys;
    bool ok = it->is_array();
    if (ok) {
        for (const Json& k : *it) {
            std::vector<float> v;
            // [0, 1] and [0, 1, 0, 2] pass; [0, 1, 0] rejects the whole field.
            if (!engine::serialized::Convert(k, v) || (v.size() != 2 && v.size() != 4)) {
                ok = false;
                break;
            }
            keys.push_back(v.size() == 2 ? engine::Keyframe(v[0], v[1]) : engine::Keyframe(v[0], v[1], v[2], v[3]));
        }
    }
    if (!ok) {
        engine::serialized::ReportMismatch(field, *it);
        return false;
    }
    out = engine::AnimationCurve(std::move(keys));
    return true;
}

}  // namespace VorelRP::serialized
