#pragma once
#include <memory>

#include "Options.h"

namespace engine {
class Player;
}

namespace app {

// One run of the client on a content folder: boot, frames, the quit path and teardown.
// RunClient drives it with real or fixed frame times; the host's tests step it by hand.
class Client {
public:
    Client();
    ~Client();

    // False, with one line on stderr, when start-up cannot begin (no content, no data folder).
    bool Start(const Options& options);
    void RunFrame(double dt);
    bool quitRequested() const;
    // Delivers the quit, tears everything down and answers the exit status.
    int Stop();
    engine::Player* player() { return m_Player.get(); }

private:
    std::unique_ptr<engine::Player> m_Player;
};

// Boots the client on a content folder and runs frames until the scripts quit or the frame
// budget ends; returns the exit status.
int RunClient(const Options& options);

}  // namespace app
