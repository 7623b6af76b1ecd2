#pragma once
// The frame loop. The host and every test drive the same player, one RunFrame per frame.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Where a step joins the frame, in frame order.
enum class PlayerPhase {
    EarlyUpdate,    // after the main-thread queue: completed async work, update receivers
    FixedStep,      // after each fixed step's FixedUpdate callbacks: the physics steppers
    PreUpdate,      // after Start and fixed steps, before Update
    PostUpdate,     // after routines, before LateUpdate
    BeforeRender,   // "before canvases render": sorting, layout and graphic rebuild
    Render,         // per-camera begin-rendering notifications
    EndOfFrame,     // after OnGUI: the end-of-frame steps
};

class Player {
public:
    using StepId = int;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static Player* Current();

    void RunFrame(double dt);

    // Delivered at the start of the next frame.
    void QueueFocus(bool hasFocus);
    void QueuePause(bool paused);
    // The quit path: OnApplicationQuit for every enabled behaviour, once.
    void DeliverQuit();

    StepId AddStep(PlayerPhase phase, std::string name, std::function<void()> step);
    bool RemoveStep(StepId id);
    bool HasStep(StepId id) const;

    // Destroys every scene and object, stops routines; the player can run again after.
    void Shutdown();

    // Per-frame state of a module above the core (the input state): commit runs once at
    // the end of every frame, reset when a player is made. For the life of the process.
    static void AddFrameState(void (*commit)(), void (*reset)());

private:
    struct Step {
        StepId id;
        PlayerPhase phase;
        std::string name;
        std::function<void()> fn;
    };
    void RunPhase(PlayerPhase phase);

    std::vector<Step> m_Steps;
    StepId m_NextStep = 1;
    std::vector<std::pair<bool, bool>> m_Pending;  // (isFocus, value)
    bool m_QuitDelivered = false;
    bool m_ShutDown = false;
};

}  // namespace engine
