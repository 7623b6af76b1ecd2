#include "ui/common/EndOfFrame.h"

#include <memory>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Player.h"

namespace CV::UISystem {

namespace {

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> s_Queue;
    return s_Queue;
}

void Drain() {
    std::vector<std::function<void()>> batch;
    batch.swap(Queue());
    for (auto& action : batch) engine::Guarded(action);
}

// One step per player; the step's closure holds the token, so a player that drops its steps
// gets a new one.
void EnsureStep() {
    static std::weak_ptr<int> s_Token;
    static engine::Player* s_Player = nullptr;
    engine::Player* player = engine::Player::Current();
    if (!player) return;
    if (player == s_Player && !s_Token.expired()) return;
    auto token = std::make_shared<int>(0);
    s_Token = token;
    s_Player = player;
    player->AddStep(engine::PlayerPhase::EndOfFrame, "UI.EndOfFrame", [token] { Drain(); });
}

}  // namespace

void EndOfFrame::Post(std::function<void()> action) {
    if (!action) return;
    EnsureStep();
    Queue().push_back(std::move(action));
}

engine::Routine EndOfFrame::Run(std::function<void()> action) {
    auto done = std::make_shared<bool>(false);
    Post([action = std::move(action), done] {
        *done = true;
        action();
    });
    // Named, not a temporary of the co_await expression: the compiler destroys such
    // temporaries with captures twice.
    engine::WaitUntil wait([done] { return *done; });
    co_await wait;
}

void EndOfFrame::Clear() { Queue().clear(); }

}  // namespace CV::UISystem
