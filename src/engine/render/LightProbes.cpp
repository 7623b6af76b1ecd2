/*
 * Stores light probes as two parallel lists and blends them at a queried position. Set is the only
 * way in and checks its input before replacing anything, so the lists have equal length and finite
 * positions whenever GetInterpolatedProbe pairs them by index. The store is created on first use,
 * together with a player hook that empties it.
 */
#include "engine/render/LightProbes.h"

#include <array>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"
#include "engine/render/Light.h"

namespace engine::render {

namespace {
struct Probes {
    std::vector<Vector3> positions;
    std::vector<SphericalHarmonicsL2> coefficients;
};
Probes& P() {
    static Probes* s_Probes = [] {
        // Probes belong to the content of one run.
        Player::AddFrameState(nullptr, [] { LightProbes::Clear(); });
        return new Probes();
    }();
    return *s_Probes;
}
}  // namespace

bool LightProbes::Set(std::vector<Vector3> positions, std::vector<SphericalHarmonicsL2> coefficients) {
    if (positions.size() != coefficients.size()) {
        Debug::LogFormat(LogType::Error, "LightProbes: {0} positions but {1} probes", positions.size(), coefficients.size());
        return false;
    }
    for (const Vector3& p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            Debug::LogError("LightProbes: a probe position is not finite");
            return false;
        }
    // Nothing is changed until all checks have passed, so a refused call keeps the earlier probes.
    P().positions = std::move(positions);
    P().coefficients = std::move(coefficients);
    return true;
}

void LightProbes::Clear() {
    P().positions.clear();
    P().coefficients.clear();
}

const std::vector<Vector3>& LightProbes::positions() { return P().positions; }
const std::vector<SphericalHarmonicsL2>& LightProbes::bakedProbes() { return P().coefficients; }

// Each probe weighs 1/d2. Probes at distances 1 and 2 weigh 1 and 0.25, so coefficients 10 and 20
// give (10 + 5) / 1.25 = 12.
void LightProbes::GetInterpolatedProbe(const Vector3& position, const Renderer*, SphericalHarmonicsL2& probe) {
    const Probes& p = P();
    if (p.positions.empty()) {
        probe = RenderSettings::ambientProbe();
        return;
    }
    // Weights in double: nearby probes give huge inverse squares.
    double weights = 0;
    // Three channels of nine coefficients laid flat: channel 1, coefficient 2 is at index 11.
    std::array<double, 27> sum{};
    for (std::size_t i = 0; i < p.positions.size(); ++i) {
        const double dx = double(position.x) - p.positions[i].x, dy = double(position.y) - p.positions[i].y,
                     dz = double(position.z) - p.positions[i].z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        // Also avoids dividing by zero. Where several probes share the position, the first one
        // wins.
        if (d2 == 0) {
            probe = p.coefficients[i];
            return;
        }
        // Stored positions are finite, so this happens only when the queried position is not;
        // every probe is then skipped.
        if (!std::isfinite(d2)) continue;
        const double w = 1.0 / d2;
        weights += w;
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 9; ++k) sum[static_cast<std::size_t>(c * 9 + k)] += w * p.coefficients[i](c, k);
    }
    probe.Clear();
    // No probe contributed, so the cleared result stands and there is no division by zero.
    if (!(weights > 0)) return;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 9; ++k) probe(c, k) = static_cast<float>(sum[static_cast<std::size_t>(c * 9 + k)] / weights);
}

}  // namespace engine::render
