#pragma once
// Seeded pseudo-random numbers. A RandomGenerator is a small value (xorshift128) whose state
// can be saved and restored; Random is the process-wide one that engine and game code draw
// from. Main thread only, like the scene.
#include <cstdint>

#include "engine/core/math/Vector3.h"

namespace engine {

class RandomGenerator {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        bool operator==(const State&) const = default;
    };

    explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);
    State state() const { return m_State; }
    void set_state(const State& state);

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max], both ends included (min > max draws between them the other way).
    float Range(float min, float max);
    // Uniform in [min, max): max is excluded unless it equals min; with max < min the answer
    // lies in (max, min].
    int Range(int min, int max);
    // A direction uniformly distributed over the unit sphere (two draws).
    Vector3 onUnitSphere();

    std::uint32_t NextUInt();

private:
    State m_State;
};

class Random {
public:
    static RandomGenerator& generator() { return s_Generator; }
    // Tests install a generator of their own (or seed the current one).
    static void SetGenerator(const RandomGenerator& generator) { s_Generator = generator; }

    static void InitState(std::uint32_t seed) { s_Generator.InitState(seed); }
    static RandomGenerator::State state() { return s_Generator.state(); }
    static void set_state(const RandomGenerator::State& state) { s_Generator.set_state(state); }
    static float value() { return s_Generator.value(); }
    static float Range(float min, float max) { return s_Generator.Range(min, max); }
    static int Range(int min, int max) { return s_Generator.Range(min, max); }
    static Vector3 onUnitSphere() { return s_Generator.onUnitSphere(); }

private:
    static RandomGenerator s_Generator;
};

}  // namespace engine
