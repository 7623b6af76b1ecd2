#pragma once
// The version service's reply: the versions and addresses it names (VersionInfo), the whole
// reply with its verdict (VersionRequestInfo), and the game server's address (GameServer).
#include <cstdint>
#include <string>

namespace CV {

struct VersionInfo {
    std::string app_ver;
    std::string res_ver;
    int is_app_store = 0;
    std::string store_url;
    std::string package_url;
    std::int64_t package_size = 0;
    std::string package_hash;
    int review = 0;
    int quality = 0;
    std::string ip;
    std::string server_url;
    int server_port = 0;
    std::string server_notice;

    // The name is kept as the scripts and analytics know it.
    bool IsStoreUdpate() const { return is_app_store == 1; }
    const std::string& GetAppUpdateUrl() const { return IsStoreUdpate() ? store_url : package_url; }
    std::string ToString() const;

    bool operator==(const VersionInfo&) const = default;
};

struct VersionRequestInfo {
    // 1: accepted; anything else refused, `msg` says why. -2: the reply could not be read.
    static constexpr int kAccepted = 1;
    static constexpr int kUnreadable = -2;

    int code = 0;
    std::string msg;
    std::int64_t time = 0;
    VersionInfo data;
};

struct GameServer {
    std::string ip;
    int port = 0;
    std::string maintenanceUrl;

    static const GameServer Default;
    bool operator==(const GameServer&) const = default;
};
inline const GameServer GameServer::Default{};

}  // namespace CV
