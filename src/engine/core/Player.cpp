/*
 * Drives the engine's frame: RunFrame advances time, delivers queued focus and pause changes, then
 * alternates the steps registered for each phase with the behaviour callbacks. Modules hook in
 * through AddStep for one player or AddFrameState for the whole process. Shutdown tears down
 * scenes, routines and steps, and the next RunFrame makes the player usable again.
 */
#include "engine/core/Player.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/Guard.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Player* s_Current = nullptr;

struct FrameState {
    void (*commit)();
    void (*reset)();
};
std::vector<FrameState>& FrameStates() {
    static std::vector<FrameState> s_States;
    return s_States;
}
}  // namespace

// The newest player becomes the current one. Resets run only here, so a frame state added later is
// first reset when another player is made.
Player::Player() {
    s_Current = this;
    MainThread::MarkCurrent();
    for (const FrameState& s : FrameStates())
        if (s.reset) s.reset();
}

void Player::AddFrameState(void (*commit)(), void (*reset)()) { FrameStates().push_back({commit, reset}); }

Player::~Player() {
    // Shutdown runs before s_Current is cleared, so teardown code can still reach this player
    // through Current().
    Shutdown();
    if (s_Current == this) s_Current = nullptr;
}

Player* Player::Current() { return s_Current; }

void Player::RunPhase(PlayerPhase phase) {
    // Steps added while a phase runs join from the next frame; removed ones stop at once.
    std::vector<StepId> ids;
    for (const Step& s : m_Steps)
        if (s.phase == phase) ids.push_back(s.id);
    for (StepId id : ids) {
        // Each step is looked up again by id, since an earlier step may have added or removed
        // others and moved the vector's elements.
        auto it = std::find_if(m_Steps.begin(), m_Steps.end(), [id](const Step& s) { return s.id == id; });
        if (it == m_Steps.end()) continue;
        // Calling a copy keeps the callable and its captures alive even if the step removes itself
        // while running.
        auto fn = it->fn;
        Guarded([&] { fn(); });
    }
}

void Player::RunFrame(double dt) {
    m_ShutDown = false;
    Time::BeginFrame(dt);

    // The queue is taken over whole, so a change queued by one of these callbacks waits for the
    // next frame.
    auto pending = std::move(m_Pending);
    m_Pending.clear();
    for (auto [isFocus, value] : pending) {
        if (isFocus) {
            // The flag is set before the callbacks run, so they already read the new focus state.
            Application::set_isFocused(value);
            BehaviourList::ForEachFocus(value);
        } else {
            BehaviourList::ForEachPause(value);
        }
    }

    MainThread::Drain();
    RunPhase(PlayerPhase::EarlyUpdate);
    // Starts come before the fixed steps and Update, whose passes visit started behaviours. The
    // loop below may run several times in a frame or not at all.
    BehaviourList::RunStarts();
    while (Time::NextFixedStep()) {
        BehaviourList::ForEachStarted(&BehaviourList::CallFixedUpdate);
        RunPhase(PlayerPhase::FixedStep);
    }
    Time::EndFixedSteps();
    RunPhase(PlayerPhase::PreUpdate);
    BehaviourList::ForEachStarted(&BehaviourList::CallUpdate);
    Routines::Tick();
    RunPhase(PlayerPhase::PostUpdate);
    BehaviourList::ForEachStarted(&BehaviourList::CallLateUpdate);
    RunPhase(PlayerPhase::BeforeRender);
    RunPhase(PlayerPhase::Render);
    BehaviourList::ForEachStarted(&BehaviourList::CallOnGUI);
    RunPhase(PlayerPhase::EndOfFrame);
    for (const FrameState& s : FrameStates())
        if (s.commit) Guarded(s.commit);
    DestroyQueue::Flush();
}

void Player::QueueFocus(bool hasFocus) { m_Pending.emplace_back(true, hasFocus); }
void Player::QueuePause(bool paused) { m_Pending.emplace_back(false, paused); }

void Player::DeliverQuit() {
    if (m_QuitDelivered) return;
    // Set before anything is called, so a quit callback that calls DeliverQuit again returns at
    // once. Shutdown clears it for the next run.
    m_QuitDelivered = true;
    BehaviourList::ForEachQuit();
    Guarded([] { Application::quitting().Invoke(); });
}

Player::StepId Player::AddStep(PlayerPhase phase, std::string name, std::function<void()> step) {
    // Ids keep counting up even across Shutdown, so an old id cannot match a newer step. Steps of
    // one phase run in the order they were added.
    StepId id = m_NextStep++;
    m_Steps.push_back({id, phase, std::move(name), std::move(step)});
    return id;
}

bool Player::RemoveStep(StepId id) {
    return std::erase_if(m_Steps, [id](const Step& s) { return s.id == id; }) > 0;
}

bool Player::HasStep(StepId id) const {
    return std::any_of(m_Steps.begin(), m_Steps.end(), [id](const Step& s) { return s.id == id; });
}

void Player::Shutdown() {
    if (m_ShutDown) return;
    // Set up front so that a nested call during teardown returns at once; RunFrame clears it
    // again.
    m_ShutDown = true;
    SceneManager::Shutdown();
    DestroyQueue::Flush();
    Routines::Clear();
    BehaviourList::Clear();
    MainThread::Clear();
    // Dropping the steps also releases the objects that PlayerLocal keeps in their captures; its
    // next use then creates a fresh object and step.
    m_Steps.clear();
    m_Pending.clear();
    m_QuitDelivered = false;
}

}  // namespace engine
