#pragma once

namespace CV {

struct GameConfig {
    static constexpr const char* kExternalFileName = "GameConfig.json";
    bool debug = true;
};

}  // namespace CV
