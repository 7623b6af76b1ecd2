#pragma once
// One T per running player, owned by a frame step of that player: it joins the frame on
// first use and ends with the player's shutdown. Without a player: a detached T that no
// step runs.
#include <memory>

#include "engine/core/Player.h"

namespace engine {

template <typename T, typename Update>
T& PlayerLocal(PlayerPhase phase, const char* stepName, Update update) {
    static std::weak_ptr<T> s_Live;
    static Player* s_Player = nullptr;
    static T s_Detached;
    Player* player = Player::Current();
    if (!player) return s_Detached;
    if (auto live = s_Live.lock(); live && s_Player == player) return *live;
    auto local = std::make_shared<T>();
    player->AddStep(phase, stepName, [local, update] { update(*local); });
    s_Live = local;
    s_Player = player;
    return *local;
}

}  // namespace engine
