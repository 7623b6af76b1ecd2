#pragma once
// Playable graphs: a tree of playables (each with a local time, a speed, a play state and
// weighted inputs) that outputs hand to their targets. A playing graph advances once per
// frame after Update by its time mode's delta; each evaluation prepares the playables from
// the roots down (time, PrepareFrame) and then processes every output's playables (inputs
// first, ProcessFrame). Paused playables and everything below them are skipped.
//
// Handles (PlayableGraph, Playable, PlayableOutput) are small values that go invalid when
// what they name is destroyed.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine::anim {

enum class PlayState { Paused = 0, Playing = 1 };
// GameTime: scaled frame time; UnscaledGameTime: unscaled; Manual: only Evaluate moves it.
enum class DirectorUpdateMode { GameTime = 1, UnscaledGameTime = 2, Manual = 3 };

struct FrameData {
    float deltaTime = 0;        // this playable's step: the frame's delta times the speeds above it and its own
    float weight = 1;           // its input weight at its parent
    float effectiveWeight = 1;  // the product of the weights from its root
    float effectiveSpeed = 1;   // the product of the speeds from its root
};

class Playable;

class PlayableBehaviour;

namespace detail {
struct GraphData;
}

class PlayableOutput;

class PlayableGraph {
public:
    PlayableGraph() = default;
    static PlayableGraph Create(std::string name = {});

    bool IsValid() const;
    // Destroys every playable and output; inside an evaluation it happens when that ends.
    void Destroy();
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Advances the roots by deltaTime and processes the outputs now.
    void Evaluate(float deltaTime = 0);

    Object* GetResolver() const;
    void SetResolver(Object* resolver);
    DirectorUpdateMode GetTimeUpdateMode() const;
    void SetTimeUpdateMode(DirectorUpdateMode mode);
    std::string GetEditorName() const;

    // Playables that are no other playable's input, in creation order.
    int GetRootPlayableCount() const;
    Playable GetRootPlayable(int index) const;
    int GetPlayableCount() const;
    int GetOutputCount() const;
    PlayableOutput GetOutput(int index) const;

    bool operator==(const PlayableGraph& other) const;

private:
    friend class Playable;
    friend class PlayableOutput;
    explicit PlayableGraph(std::shared_ptr<detail::GraphData> data);
    std::shared_ptr<detail::GraphData> Lock() const;
    std::weak_ptr<detail::GraphData> m_Data;
};

class Playable {
public:
    Playable() = default;
    static Playable Null() { return {}; }
    // A plain playable (a mixer of its inputs when it has any).
    static Playable Create(PlayableGraph graph, int inputCount = 0);
    // A playable run by the behaviour; OnPlayableCreate follows at once.
    static Playable Create(PlayableGraph graph, std::shared_ptr<PlayableBehaviour> behaviour, int inputCount = 0);

    bool IsValid() const;
    void Destroy();
    PlayableGraph GetGraph() const;
    PlayableBehaviour* GetBehaviour() const;
    template <typename T>
    T* GetBehaviour() const {
        return dynamic_cast<T*>(GetBehaviour());
    }

    double GetTime() const;
    // The next evaluation keeps this time instead of adding its step.
    void SetTime(double time);
    double GetDuration() const;
    void SetDuration(double duration);
    double GetSpeed() const;
    void SetSpeed(double speed);
    PlayState GetPlayState() const;
    void Play();
    void Pause();

    int GetInputCount() const;
    void SetInputCount(int count);
    Playable GetInput(int index) const;
    float GetInputWeight(int index) const;
    void SetInputWeight(int index, float weight);
    // Connects source to input `index` (growing the inputs when needed); false when either is
    // invalid, they lie in different graphs, or the link would make a cycle.
    bool ConnectInput(int index, Playable source, float weight = 1);
    int AddInput(Playable source, float weight = 1);
    void DisconnectInput(int index);
    // The playables that take this one as an input.
    int GetOutputCount() const;
    Playable GetOutput(int index) const;

    bool operator==(const Playable& other) const;

private:
    friend class PlayableGraph;
    friend class PlayableOutput;
    friend struct detail::GraphData;
    Playable(std::weak_ptr<detail::GraphData> graph, std::uint32_t index, std::uint32_t generation)
        : m_Graph(std::move(graph)), m_Index(index), m_Generation(generation) {}
    struct NodeRef;
    NodeRef Resolve() const;

    std::weak_ptr<detail::GraphData> m_Graph;
    std::uint32_t m_Index = 0;
    std::uint32_t m_Generation = 0;
};

// The script side of a playable. A throwing callback is logged and the graph goes on.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnGraphStart(Playable /*playable*/) {}
    virtual void OnGraphStop(Playable /*playable*/) {}
    // Right after the playable exists (its graph and resolver are set).
    virtual void OnPlayableCreate(Playable /*playable*/) {}
    virtual void OnPlayableDestroy(Playable /*playable*/) {}
    // The playable starts playing in a playing graph.
    virtual void OnBehaviourPlay(Playable /*playable*/, const FrameData& /*info*/) {}
    // It stops playing: paused itself, or its graph stopped (then the graph no longer plays).
    virtual void OnBehaviourPause(Playable /*playable*/, const FrameData& /*info*/) {}
    virtual void PrepareFrame(Playable /*playable*/, const FrameData& /*info*/) {}
    // playerData is the target of the output being processed.
    virtual void ProcessFrame(Playable /*playable*/, const FrameData& /*info*/, Object* /*playerData*/) {}
};

// A playable of behaviour T; with a template, the playable gets its own copy of it.
template <typename T>
struct ScriptPlayable {
    static Playable Create(PlayableGraph graph, int inputCount = 0) {
        return Playable::Create(graph, std::make_shared<T>(), inputCount);
    }
    static Playable Create(PlayableGraph graph, const T& behaviourTemplate, int inputCount = 0) {
        return Playable::Create(graph, std::make_shared<T>(behaviourTemplate), inputCount);
    }
};

class PlayableOutput {
public:
    PlayableOutput() = default;
    static PlayableOutput Null() { return {}; }
    static PlayableOutput Create(PlayableGraph graph, std::string name, Object* target = nullptr);

    bool IsValid() const;
    std::string GetName() const;
    Playable GetSourcePlayable() const;
    // -1: the whole source; otherwise only the subtree of that input of the source.
    int GetSourceOutputPort() const;
    void SetSourcePlayable(Playable source, int port = -1);
    // What its playables act on (handed to ProcessFrame).
    Object* GetTarget() const;
    void SetTarget(Object* target);
    // The object the output stands for (a timeline's track).
    Object* GetReferenceObject() const;
    void SetReferenceObject(Object* reference);
    float GetWeight() const;
    void SetWeight(float weight);

private:
    friend class PlayableGraph;
    PlayableOutput(std::weak_ptr<detail::GraphData> graph, int index) : m_Graph(std::move(graph)), m_Index(index) {}
    std::weak_ptr<detail::GraphData> m_Graph;
    int m_Index = -1;
};

inline constexpr double kInfiniteDuration = std::numeric_limits<double>::infinity();

}  // namespace engine::anim
