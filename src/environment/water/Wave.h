#pragma once
// One Gerstner wave as the water shader reads it (16 bytes, in this order), and the settings
// that generate a set of them.
namespace WaterSystem {

struct Wave {
    float amplitude = 0;
    float direction = 0;  // degrees
    float length = 0;     // wavelength
    float steepness = 0;
    Wave() = default;
    Wave(float amp, float dir, float len, float stp) : amplitude(amp), direction(dir), length(len), steepness(stp) {}
};
static_assert(sizeof(Wave) == 16);

struct BasicWaves {
    int count = 6;           // 3 to 10
    float amplitude = 0;     // 0.1 to 3
    float direction = 0;     // 0 to 360 degrees
    float length = 0;        // 0.5 to 100
    float steepness = 0;     // 0 to 1
    BasicWaves() = default;
    BasicWaves(float amp, float dir, float len, float stp) : amplitude(amp), direction(dir), length(len), steepness(stp) {}
};

}  // namespace WaterSystem
