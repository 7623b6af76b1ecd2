/*
 * Keeps graphs of playables as slots in GraphData and runs them in two passes: Prepare goes from
 * the roots down, moving time and calling PrepareFrame, then Process starts at the outputs'
 * sources and calls ProcessFrame on inputs before their parent. PlayableGraph, Playable and
 * PlayableOutput are handles that look their data up when called and give default results once it
 * is gone. The registry owns the graphs and evaluates the playing ones that are not Manual.
 * Behaviour callbacks may change a graph while it runs, so walks go by index, and destroying the
 * graph waits until evaluation ends.
 */
#include "engine/anim/Playable.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/PlayerLocal.h"
#include "engine/core/Time.h"

namespace engine::anim {

namespace detail {

// A link to a child node by slot index plus generation. The default generation 0 does not match a
// fresh node, which starts at 1.
struct Input {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool used = false;
    float weight = 0;
};

struct Node {
    std::uint32_t generation = 1;
    bool alive = false;
    std::shared_ptr<PlayableBehaviour> behaviour;
    std::vector<Input> inputs;
    // Slot indexes of the nodes that have this one as an input, one entry per link, so a child
    // connected twice to one parent lists it twice. Empty means the node is a root. ConnectInput
    // and Unlink must keep this in step with inputs.
    std::vector<std::uint32_t> parents;
    double time = 0;
    double duration = kInfiniteDuration;
    double speed = 1;
    bool playing = true;
    bool notified = false;  // OnBehaviourPlay delivered and not yet paused
    // Raised by SetTime so that the next Prepare does not add its step. Set to 2.0, the time stays
    // 2.0 through an evaluation of 0.1 and reads 2.1 after the one that follows, at speed 1.
    bool timeSet = false;
    // Number of the evaluation that last visited the node in each pass. A node shared by two
    // parents therefore runs once, with the weight of the parent that came first.
    std::uint64_t prepared = 0, processed = 0;
    // Written by Prepare and read again by Process, so both callbacks of one evaluation report the
    // same delta and speed.
    double step = 0;
    float effectiveSpeed = 1;
};

struct Output {
    std::string name;
    bool hasSource = false;
    std::uint32_t source = 0, sourceGeneration = 0;
    // Negative processes the source itself; 0 or more processes only that input of the source.
    int port = -1;
    ObjRef<Object> target, reference;
    float weight = 1;
};

struct GraphData : std::enable_shared_from_this<GraphData> {
    std::string name;
    std::deque<Node> nodes;  // a deque: references stay put while callbacks add playables
    std::vector<Output> outputs;
    ObjRef<Object> resolver;
    DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
    bool playing = false;
    bool destroyed = false;
    // Up while the stop and destroy callbacks run. Handles still resolve then, but a second
    // destroy or an evaluation is turned away.
    bool destroying = false;
    bool destroyRequested = false;
    // A depth and not a flag, since a behaviour may evaluate its own graph from a callback; a
    // requested destroy is carried out when it is back to 0.
    int evaluating = 0;
    std::uint64_t evaluation = 0;

    // The one check that a link or handle still means the same node: a reused slot has a higher
    // generation, so old pairs get null. The pointer outlives added playables, but not the graph's
    // destruction.
    Node* Get(std::uint32_t index, std::uint32_t generation) {
        if (destroyed || index >= nodes.size()) return nullptr;
        Node& n = nodes[index];
        return n.alive && n.generation == generation ? &n : nullptr;
    }
    Playable Handle(std::uint32_t index) { return Playable(weak_from_this(), index, nodes[index].generation); }
};

}  // namespace detail

using detail::GraphData;
using detail::Node;

namespace {

// The running player's graphs; the frame step that advances them owns them, so the player's
// shutdown ends them too.
struct GraphRegistry {
    std::vector<std::shared_ptr<GraphData>> graphs;
    void Update();
};

GraphRegistry& Registry() {
    return PlayerLocal<GraphRegistry>(PlayerPhase::PostUpdate, "PlayableGraph.Update", [](GraphRegistry& r) { r.Update(); });
}

// Works out from the flags whether the behaviour should be running and sends a callback only if
// that differs from what it was last told. Calling it again without a change does nothing, so
// callers just set their flag and call. A playing node in a stopped graph hears nothing until the
// graph plays.
void Notify(GraphData& g, std::uint32_t index) {
    Node& n = g.nodes[index];
    const bool should = n.alive && n.playing && g.playing && !g.destroyed;
    if (should == n.notified) return;
    // Recorded before the callback, so a behaviour that gets back here from inside it is not told
    // twice.
    n.notified = should;
    // This copy keeps the behaviour alive through the call even if the callback destroys its own
    // playable.
    auto behaviour = n.behaviour;
    if (!behaviour) return;
    Playable handle = g.Handle(index);
    Guarded([&] {
        if (should)
            behaviour->OnBehaviourPlay(handle, FrameData{});
        else
            behaviour->OnBehaviourPause(handle, FrameData{});
    });
}

void NotifyAll(GraphData& g) {
    // The size is read again on each turn: playables added by a callback are reached, and a graph
    // emptied by one ends the loop.
    for (std::uint32_t i = 0; i < g.nodes.size(); ++i) Notify(g, i);
}

template <typename F>
void ForEachBehaviour(GraphData& g, F&& call) {
    for (std::uint32_t i = 0; i < g.nodes.size(); ++i) {
        Node& n = g.nodes[i];
        if (!n.alive || !n.behaviour) continue;
        auto behaviour = n.behaviour;
        Playable handle = g.Handle(i);
        Guarded([&] { call(*behaviour, handle); });
    }
}

void Play(GraphData& g) {
    if (g.destroyed || g.playing) return;
    // Set first because Notify reads it. OnGraphStart reaches the behaviours before
    // OnBehaviourPlay; Stop mirrors this, with the pauses before OnGraphStop.
    g.playing = true;
    ForEachBehaviour(g, [](PlayableBehaviour& b, Playable p) { b.OnGraphStart(p); });
    NotifyAll(g);
}

void Stop(GraphData& g) {
    if (g.destroyed || !g.playing) return;
    g.playing = false;
    NotifyAll(g);
    ForEachBehaviour(g, [](PlayableBehaviour& b, Playable p) { b.OnGraphStop(p); });
}

// Ends a graph now, or after the evaluation in progress if there is one, because Prepare and
// Process hold references into nodes. Behaviours get their pause, OnGraphStop and
// OnPlayableDestroy in that order.
void DestroyNow(const std::shared_ptr<GraphData>& g) {
    if (g->destroyed || g->destroying) return;
    if (g->evaluating > 0) {
        g->destroyRequested = true;
        return;
    }
    g->destroying = true;
    // Must come before destroyed is set, as Stop does nothing on a destroyed graph and the
    // callbacks need handles that resolve.
    Stop(*g);
    ForEachBehaviour(*g, [](PlayableBehaviour& b, Playable p) { b.OnPlayableDestroy(p); });
    g->destroyed = true;
    g->outputs.clear();
    // Behaviours die after the flag is up, so their destructors see an invalid graph.
    std::deque<Node> nodes;
    nodes.swap(g->nodes);
    auto& list = Registry().graphs;
    // Drops the owning pointer; the handles hold weak ones, so the data goes when the last caller
    // lets go of it.
    std::erase_if(list, [&](const std::shared_ptr<GraphData>& x) { return x == g; });
}

void Prepare(GraphData& g, std::uint32_t index, double delta, float weight, float effectiveWeight, float effectiveSpeed) {
    // A graph that is going away (a behaviour stopped it) does no more work this evaluation.
    if (g.destroyRequested) return;
    Node* n = &g.nodes[index];
    if (!n->alive || n->prepared == g.evaluation) return;
    n->prepared = g.evaluation;
    // A paused node also holds back its inputs: their time does not move unless another parent
    // reaches them.
    if (!n->playing) return;
    const double step = delta * n->speed;
    if (n->timeSet)
        n->timeSet = false;
    else
        n->time += step;
    n->step = step;
    n->effectiveSpeed = effectiveSpeed * static_cast<float>(n->speed);
    const FrameData info{static_cast<float>(step), weight, effectiveWeight, n->effectiveSpeed};
    if (auto behaviour = n->behaviour) {
        Playable handle = g.Handle(index);
        Guarded([&] { behaviour->PrepareFrame(handle, info); });
    }
    if (g.destroyed) return;
    n = &g.nodes[index];
    // A playable that sets its own time while preparing has taken this frame's step.
    n->timeSet = false;
    // Taken after PrepareFrame, so inputs the behaviour has just connected count this frame. It is
    // a copy because callbacks further down may resize the vector during the loop; Get below skips
    // those destroyed meanwhile.
    const std::vector<detail::Input> inputs = n->inputs;
    const float speed = n->effectiveSpeed;
    for (const auto& in : inputs)
        if (in.used && g.Get(in.index, in.generation))
            Prepare(g, in.index, step, in.weight, effectiveWeight * in.weight, speed);
}

// Handles inputs first and the node last, so a parent's ProcessFrame finds its inputs' work done.
// The output's target is passed down unchanged. A node reachable from two outputs is processed for
// the first one only, with that output's target and weight.
void Process(GraphData& g, std::uint32_t index, float weight, float effectiveWeight, Object* target) {
    if (g.destroyRequested) return;
    Node* n = &g.nodes[index];
    if (!n->alive || !n->playing || n->processed == g.evaluation) return;
    n->processed = g.evaluation;
    const std::vector<detail::Input> inputs = n->inputs;
    for (const auto& in : inputs)
        if (in.used && g.Get(in.index, in.generation)) Process(g, in.index, in.weight, effectiveWeight * in.weight, target);
    if (g.destroyed) return;
    n = &g.nodes[index];
    if (!n->alive) return;
    const FrameData info{static_cast<float>(n->step), weight, effectiveWeight, n->effectiveSpeed};
    if (auto behaviour = n->behaviour) {
        Playable handle = g.Handle(index);
        Guarded([&] { behaviour->ProcessFrame(handle, info, target); });
    }
}

// Prepares everything reachable from the roots, connected to an output or not, then processes
// output by output. It does not ask whether the graph is playing; that test belongs to
// GraphRegistry::Update.
void Evaluate(const std::shared_ptr<GraphData>& g, double delta) {
    if (g->destroyed || g->destroying) return;
    ++g->evaluating;
    ++g->evaluation;
    // Collected before any callback runs, because PrepareFrame may connect or create playables and
    // change which nodes are roots.
    std::vector<std::uint32_t> roots;
    for (std::uint32_t i = 0; i < g->nodes.size(); ++i)
        if (g->nodes[i].alive && g->nodes[i].parents.empty()) roots.push_back(i);
    for (std::uint32_t r : roots) Prepare(*g, r, delta, 1, 1, 1);
    for (std::size_t o = 0; o < g->outputs.size(); ++o) {
        // A copy, since a callback may add an output and make the vector reallocate.
        const detail::Output out = g->outputs[o];
        if (!out.hasSource || !g->Get(out.source, out.sourceGeneration)) continue;
        Object* target = out.target.Get();
        if (out.port < 0) {
            Process(*g, out.source, out.weight, out.weight, target);
            continue;
        }
        // With a port the source's own ProcessFrame is skipped for this output. For port 1, an
        // input weight of 0.8 and an output weight of 0.5 give an effective weight of 0.4.
        const Node& source = g->nodes[out.source];
        if (!source.playing || out.port >= static_cast<int>(source.inputs.size())) continue;
        const detail::Input in = source.inputs[out.port];
        if (in.used && g->Get(in.index, in.generation)) Process(*g, in.index, in.weight, in.weight * out.weight, target);
    }
    --g->evaluating;
    // Only the outermost evaluation gets here with 0, when no walk refers to the nodes any more.
    if (g->evaluating == 0 && g->destroyRequested) {
        g->destroyRequested = false;
        DestroyNow(g);
    }
}

void GraphRegistry::Update() {
    // The copied pointers let callbacks create or destroy graphs during the loop; a graph
    // destroyed on the way is still readable and is skipped by its flag.
    const std::vector<std::shared_ptr<GraphData>> list = graphs;
    for (const auto& g : list) {
        if (g->destroyed || !g->playing || g->mode == DirectorUpdateMode::Manual) continue;
        Evaluate(g, g->mode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

// True when `target` lies in the subtree below `from` (inputs of inputs).
bool Reaches(GraphData& g, std::uint32_t from, std::uint32_t target) {
    // A node reaches itself, which is how ConnectInput refuses to connect a playable to itself.
    if (from == target) return true;
    for (const auto& in : g.nodes[from].inputs)
        if (in.used && g.Get(in.index, in.generation) && Reaches(g, in.index, target)) return true;
    return false;
}

// Clears one input slot and removes one matching entry from the child's parents, leaving entries
// for other links between the same two nodes. A child that loses its last parent becomes a root,
// and Evaluate prepares it from there.
void Unlink(GraphData& g, Node& parent, std::uint32_t parentIndex, int port) {
    detail::Input& in = parent.inputs[port];
    if (!in.used) return;
    if (Node* child = g.Get(in.index, in.generation)) {
        auto it = std::find(child->parents.begin(), child->parents.end(), parentIndex);
        if (it != child->parents.end()) child->parents.erase(it);
    }
    in = {};
}

// 65536 slots: counts are clamped to this, and ConnectInput refuses an index at or above it.
constexpr int kMaxInputs = 1 << 16;

}  // namespace

// ---- graph ----

PlayableGraph::PlayableGraph(std::shared_ptr<GraphData> data) : m_Data(data) {}

// Gives null for a destroyed graph even while somebody still holds its memory. The returned
// pointer keeps the data alive for the length of the caller's work.
std::shared_ptr<GraphData> PlayableGraph::Lock() const {
    auto g = m_Data.lock();
    return g && !g->destroyed ? g : nullptr;
}

PlayableGraph PlayableGraph::Create(std::string name) {
    auto data = std::make_shared<GraphData>();
    data->name = std::move(name);
    // The registry's pointer is the lasting one, as the returned handle is weak. Dropping the
    // handle does not end the graph; Destroy does.
    Registry().graphs.push_back(data);
    return PlayableGraph(data);
}

bool PlayableGraph::IsValid() const { return Lock() != nullptr; }

void PlayableGraph::Destroy() {
    if (auto g = Lock()) DestroyNow(g);
}

void PlayableGraph::Play() {
    if (auto g = Lock()) anim::Play(*g);
}

void PlayableGraph::Stop() {
    if (auto g = Lock()) anim::Stop(*g);
}

bool PlayableGraph::IsPlaying() const {
    auto g = Lock();
    return g && g->playing;
}

void PlayableGraph::Evaluate(float deltaTime) {
    // A delta that is not finite becomes 0, which still runs both passes but leaves the times
    // where they are.
    if (auto g = Lock()) anim::Evaluate(g, std::isfinite(deltaTime) ? deltaTime : 0.0);
}

Object* PlayableGraph::GetResolver() const {
    auto g = Lock();
    return g ? g->resolver.Get() : nullptr;
}

void PlayableGraph::SetResolver(Object* resolver) {
    if (auto g = Lock()) g->resolver = ObjRef<Object>(resolver);
}

DirectorUpdateMode PlayableGraph::GetTimeUpdateMode() const {
    auto g = Lock();
    return g ? g->mode : DirectorUpdateMode::GameTime;
}

void PlayableGraph::SetTimeUpdateMode(DirectorUpdateMode mode) {
    if (auto g = Lock()) g->mode = mode;
}

std::string PlayableGraph::GetEditorName() const {
    auto g = Lock();
    return g ? g->name : std::string();
}

int PlayableGraph::GetRootPlayableCount() const {
    auto g = Lock();
    if (!g) return 0;
    return static_cast<int>(
        std::count_if(g->nodes.begin(), g->nodes.end(), [](const Node& n) { return n.alive && n.parents.empty(); }));
}

Playable PlayableGraph::GetRootPlayable(int index) const {
    auto g = Lock();
    if (!g || index < 0) return {};
    // The index counts down only on live roots. With roots in slots 0 and 3, index 1 drops to 0 at
    // slot 0 and matches at slot 3.
    for (std::uint32_t i = 0; i < g->nodes.size(); ++i)
        if (g->nodes[i].alive && g->nodes[i].parents.empty() && index-- == 0) return g->Handle(i);
    return {};
}

int PlayableGraph::GetPlayableCount() const {
    auto g = Lock();
    if (!g) return 0;
    return static_cast<int>(std::count_if(g->nodes.begin(), g->nodes.end(), [](const Node& n) { return n.alive; }));
}

int PlayableGraph::GetOutputCount() const {
    auto g = Lock();
    return g ? static_cast<int>(g->outputs.size()) : 0;
}

PlayableOutput PlayableGraph::GetOutput(int index) const {
    auto g = Lock();
    if (!g || index < 0 || index >= static_cast<int>(g->outputs.size())) return {};
    return PlayableOutput(g, index);
}

// Compares which data the handles refer to, without locking, so it also works after the graph is
// gone. Two empty handles are equal.
bool PlayableGraph::operator==(const PlayableGraph& other) const {
    return !m_Data.owner_before(other.m_Data) && !other.m_Data.owner_before(m_Data);
}

// ---- playable ----

struct Playable::NodeRef {
    // Holds the graph for as long as the node pointer is in use; both are null if the handle is
    // stale.
    std::shared_ptr<GraphData> graph;
    Node* node = nullptr;
    explicit operator bool() const { return node != nullptr; }
    Node* operator->() const { return node; }
};

Playable::NodeRef Playable::Resolve() const {
    auto g = m_Graph.lock();
    if (!g) return {};
    Node* n = g->Get(m_Index, m_Generation);
    return {n ? g : nullptr, n};
}

Playable Playable::Create(PlayableGraph graph, int inputCount) { return Create(graph, nullptr, inputCount); }

// Sets up the node completely before OnPlayableCreate, so the behaviour can use its own handle
// there. In a graph that is already playing, OnBehaviourPlay follows at once.
Playable Playable::Create(PlayableGraph graph, std::shared_ptr<PlayableBehaviour> behaviour, int inputCount) {
    auto g = graph.Lock();
    if (!g) return {};
    std::uint32_t index = 0;
    // Reuse a dead slot; its generation keeps old handles invalid.
    while (index < g->nodes.size() && g->nodes[index].alive) ++index;
    if (index == g->nodes.size()) g->nodes.emplace_back();
    Node& n = g->nodes[index];
    const std::uint32_t generation = n.generation;
    n = Node{};
    // The reset above would put the generation back to 1 and make handles to the slot's former
    // nodes match again.
    n.generation = generation;
    n.alive = true;
    n.behaviour = std::move(behaviour);
    n.inputs.resize(static_cast<std::size_t>(std::clamp(inputCount, 0, kMaxInputs)));
    Playable handle = g->Handle(index);
    if (auto b = n.behaviour) Guarded([&] { b->OnPlayableCreate(handle); });
    // OnPlayableCreate may have destroyed the playable or its graph, in which case the index must
    // not be used.
    if (handle.IsValid()) Notify(*g, index);
    return handle;
}

bool Playable::IsValid() const { return static_cast<bool>(Resolve()); }

void Playable::Destroy() {
    auto r = Resolve();
    if (!r) return;
    GraphData& g = *r.graph;
    Node& n = *r.node;
    // Links go first, in both directions, so no neighbour keeps an index to the slot. The inputs
    // are not destroyed with the node; those left without a parent become roots.
    for (int i = 0; i < static_cast<int>(n.inputs.size()); ++i) Unlink(g, n, m_Index, i);
    // Loops over a copy because Unlink erases from n.parents.
    for (std::uint32_t p : std::vector<std::uint32_t>(n.parents)) {
        Node& parent = g.nodes[p];
        for (int i = 0; i < static_cast<int>(parent.inputs.size()); ++i)
            if (parent.inputs[i].used && parent.inputs[i].index == m_Index) Unlink(g, parent, p, i);
    }
    for (auto& out : g.outputs)
        if (out.hasSource && out.source == m_Index) out.hasSource = false;
    auto behaviour = n.behaviour;
    if (behaviour) Guarded([&] { behaviour->OnPlayableDestroy(*this); });
    Node& dead = g.nodes[m_Index];
    dead.alive = false;
    dead.notified = false;
    // From here on, handles and links with the old generation fail in Get, also when Create reuses
    // the slot.
    ++dead.generation;
    dead.inputs.clear();
    dead.parents.clear();
    dead.behaviour.reset();
}

PlayableGraph Playable::GetGraph() const {
    auto r = Resolve();
    return r ? PlayableGraph(r.graph) : PlayableGraph();
}

PlayableBehaviour* Playable::GetBehaviour() const {
    auto r = Resolve();
    return r ? r->behaviour.get() : nullptr;
}

double Playable::GetTime() const {
    auto r = Resolve();
    return r ? r->time : 0.0;
}

// Ignores a time that is not finite and does not clamp to the duration. Called from PrepareFrame
// on the playable itself, the value stands for this frame and the next evaluation steps on from
// it.
void Playable::SetTime(double time) {
    if (auto r = Resolve(); r && std::isfinite(time)) {
        r->time = time;
        r->timeSet = true;
    }
}

double Playable::GetDuration() const {
    auto r = Resolve();
    return r ? r->duration : 0.0;
}

void Playable::SetDuration(double duration) {
    // Stored for callers to read; Prepare does not look at it, so time runs on past the duration.
    if (auto r = Resolve()) r->duration = duration;
}

double Playable::GetSpeed() const {
    auto r = Resolve();
    return r ? r->speed : 0.0;
}

void Playable::SetSpeed(double speed) {
    // Zero and negative speeds are accepted: at -1 a delta of 0.1 moves time back by 0.1, and the
    // inputs get that negative step.
    if (auto r = Resolve(); r && std::isfinite(speed)) r->speed = speed;
}

PlayState Playable::GetPlayState() const {
    auto r = Resolve();
    return r && r->playing ? PlayState::Playing : PlayState::Paused;
}

void Playable::Play() {
    auto r = Resolve();
    if (!r || r->playing) return;
    r->playing = true;
    // Sends OnBehaviourPlay only if the graph is playing too; otherwise the flag waits for the
    // graph's Play.
    Notify(*r.graph, m_Index);
}

void Playable::Pause() {
    auto r = Resolve();
    if (!r || !r->playing) return;
    r->playing = false;
    Notify(*r.graph, m_Index);
}

int Playable::GetInputCount() const {
    auto r = Resolve();
    return r ? static_cast<int>(r->inputs.size()) : 0;
}

void Playable::SetInputCount(int count) {
    auto r = Resolve();
    if (!r) return;
    count = std::clamp(count, 0, kMaxInputs);
    // Slots to be cut off are unlinked first, or their children would keep a parent entry and not
    // count as roots.
    for (int i = count; i < static_cast<int>(r->inputs.size()); ++i) Unlink(*r.graph, *r.node, m_Index, i);
    r->inputs.resize(static_cast<std::size_t>(count));
}

Playable Playable::GetInput(int index) const {
    auto r = Resolve();
    if (!r || index < 0 || index >= static_cast<int>(r->inputs.size())) return {};
    const auto& in = r->inputs[index];
    if (!in.used || !r.graph->Get(in.index, in.generation)) return {};
    return Playable(m_Graph, in.index, in.generation);
}

float Playable::GetInputWeight(int index) const {
    auto r = Resolve();
    if (!r || index < 0 || index >= static_cast<int>(r->inputs.size())) return 0;
    return r->inputs[index].weight;
}

void Playable::SetInputWeight(int index, float weight) {
    auto r = Resolve();
    if (!r || index < 0 || index >= static_cast<int>(r->inputs.size()) || !std::isfinite(weight)) return;
    r->inputs[index].weight = weight;
}

// Connects a playable of the same graph, growing the inputs if needed: index 4 on a node with two
// gives five, with 2 and 3 left unused. A link already in the slot is replaced. On false nothing
// has changed.
bool Playable::ConnectInput(int index, Playable source, float weight) {
    auto r = Resolve();
    auto s = source.Resolve();
    if (!r || !s || r.graph != s.graph || index < 0 || index >= kMaxInputs) return false;
    GraphData& g = *r.graph;
    // Refuses a loop: the source must not already have this node below it. Reaches recurses
    // through inputs and relies on there being none.
    if (Reaches(g, source.m_Index, m_Index)) return false;
    if (index >= static_cast<int>(r->inputs.size())) r->inputs.resize(static_cast<std::size_t>(index) + 1);
    Unlink(g, *r.node, m_Index, index);
    r->inputs[index] = {source.m_Index, source.m_Generation, true, std::isfinite(weight) ? weight : 0.0f};
    s->parents.push_back(m_Index);
    return true;
}

// Appends after the last slot, even if earlier ones are unused. An invalid handle gives count 0
// and a failed connect, hence -1.
int Playable::AddInput(Playable source, float weight) {
    const int index = GetInputCount();
    return ConnectInput(index, source, weight) ? index : -1;
}

void Playable::DisconnectInput(int index) {
    auto r = Resolve();
    if (r && index >= 0 && index < static_cast<int>(r->inputs.size())) Unlink(*r.graph, *r.node, m_Index, index);
}

int Playable::GetOutputCount() const {
    auto r = Resolve();
    return r ? static_cast<int>(r->parents.size()) : 0;
}

Playable Playable::GetOutput(int index) const {
    auto r = Resolve();
    if (!r || index < 0 || index >= static_cast<int>(r->parents.size())) return {};
    // Parents are stored without a generation; the current one is right because Destroy unlinks a
    // node before its slot can be reused.
    return r.graph->Handle(r->parents[index]);
}

bool Playable::operator==(const Playable& other) const {
    // Two invalid handles are equal whatever they once referred to; a valid one never equals an
    // invalid one.
    return IsValid() == other.IsValid() &&
           (!IsValid() || (m_Index == other.m_Index && m_Generation == other.m_Generation &&
                           m_Graph.lock() == other.m_Graph.lock()));
}

// ---- output ----

PlayableOutput PlayableOutput::Create(PlayableGraph graph, std::string name, Object* target) {
    auto g = graph.Lock();
    if (!g) return {};
    detail::Output out;
    out.name = std::move(name);
    out.target = ObjRef<Object>(target);
    g->outputs.push_back(std::move(out));
    // The position serves as the handle's identity, which holds because outputs are only appended
    // until the graph's destruction clears them.
    return PlayableOutput(g, static_cast<int>(g->outputs.size()) - 1);
}

namespace {
// Finds the output and leaves the graph locked in hold, which the caller must keep while using the
// pointer. Adding an output may move the vector, so the pointer is for immediate use.
detail::Output* OutputAt(const std::weak_ptr<GraphData>& graph, int index, std::shared_ptr<GraphData>& hold) {
    hold = graph.lock();
    if (!hold || hold->destroyed || index < 0 || index >= static_cast<int>(hold->outputs.size())) return nullptr;
    return &hold->outputs[index];
}
}  // namespace

bool PlayableOutput::IsValid() const {
    std::shared_ptr<GraphData> g;
    return OutputAt(m_Graph, m_Index, g) != nullptr;
}

std::string PlayableOutput::GetName() const {
    std::shared_ptr<GraphData> g;
    auto* o = OutputAt(m_Graph, m_Index, g);
    return o ? o->name : std::string();
}

Playable PlayableOutput::GetSourcePlayable() const {
    std::shared_ptr<GraphData> g;
    auto* o = OutputAt(m_Graph, m_Index, g);
    if (!o || !o->hasSource || !g->Get(o->source, o->sourceGeneration)) return {};
    return Playable(m_Graph, o->source, o->sourceGeneration);
}

int PlayableOutput::GetSourceOutputPort() const {
    std::shared_ptr<GraphData> g;
    auto* o = OutputAt(m_Graph, m_Index, g);
    return o ? o->port : -1;
}

void PlayableOutput::SetSourcePlayable(Playable source, int port) {
    std::shared_ptr<GraphData> g;
    auto* o = OutputAt(m_Graph, m_Index, g);
    if (!o) return;
    auto s = source.Resolve();
    // An invalid source, or one from another graph, disconnects the output instead of leaving the
    // old source in place.
    if (!s || s.graph != g) {
        o->hasSource = false;
        return;
    }
    o->hasSource = true;
    o->source = source.m_Index;
    o->sourceGeneration = source.m_Generation;
    o->port = port < 0 ? -1 : port;
}

Object* PlayableOutput::GetTarget() const {
    std::shared_ptr<GraphData> g;
    auto* o = OutputAt(m_Graph, m_Index, g);
    return o ? o->target.Get() : nullptr;
}

void PlayableOutput::SetTarget(Object* target) {
    std::shared_ptr<GraphData> g;
    // This object is what ProcessFrame receives for the playables under this output.
    if (auto* o = OutputAt(m_Graph, m_Index, g)) o->target = ObjRef<Object>(target);
}

Object* PlayableOutput::GetReferenceObject() const {
    std::shared_ptr<GraphData> g;
    auto* o = OutputAt(m_Graph, m_Index, g);
    return o ? o->reference.Get() : nullptr;
}

void PlayableOutput::SetReferenceObject(Object* reference) {
    std::shared_ptr<GraphData> g;
    // Kept for callers only; Evaluate does not pass it on.
    if (auto* o = OutputAt(m_Graph, m_Index, g)) o->reference = ObjRef<Object>(reference);
}

float PlayableOutput::GetWeight() const {
    std::shared_ptr<GraphData> g;
    auto* o = OutputAt(m_Graph, m_Index, g);
    return o ? o->weight : 0.0f;
}

void PlayableOutput::SetWeight(float weight) {
    std::shared_ptr<GraphData> g;
    // Weights are not clamped, but one that is not finite is ignored, as it would spread through
    // the products handed to each input.
    if (auto* o = OutputAt(m_Graph, m_Index, g); o && std::isfinite(weight)) o->weight = weight;
}

}  // namespace engine::anim
