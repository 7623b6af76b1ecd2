/*
 * Fills and holds the process's one device record. Get builds it from the machine on first use and
 * keeps it until Set replaces it or Reset empties it, after which the next Get reads the machine
 * again. The host reading draws on system files and calls, and uses a fallback where a source
 * yields nothing.
 */
#include "engine/device/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

namespace engine::device {

namespace {

constexpr const char* kEngineVersion = "1.0.0";
constexpr int kMaxCpuInfoLines = 4096;

std::optional<SystemInfo>& Current() {
    static std::optional<SystemInfo> s_Current;
    return s_Current;
}

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    return Trim(line.substr(0, 256));
}

// The first value of a "key : value" line of /proc/cpuinfo.
std::string CpuInfoValue(const std::string& key) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    for (int n = 0; n < kMaxCpuInfoLines && std::getline(in, line); ++n) {
        auto colon = line.find(':');
        // The key is compared whole after trimming, so asking for "model" does not match "model
        // name". Where a key is repeated for several processors, the first one wins.
        if (colon == std::string::npos || Trim(line.substr(0, colon)) != key) continue;
        return Trim(line.substr(colon + 1, 256));
    }
    return "";
}

int SystemMemoryMegabytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before the multiplication, which could overflow a 32-bit long: 4194304 pages of 4096
    // bytes give 16384 megabytes.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

const char* DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
        case DeviceType::Unknown: break;
    }
    // Also reached by a value outside the enumerators, since the switch has no default.
    return "Unknown";
}

const char* GraphicsDeviceTypeName(GraphicsDeviceType type) {
    switch (type) {
        case GraphicsDeviceType::OpenGLES2: return "OpenGLES2";
        case GraphicsDeviceType::OpenGLES3: return "OpenGLES3";
        case GraphicsDeviceType::Metal: return "Metal";
        case GraphicsDeviceType::OpenGLCore: return "OpenGLCore";
        case GraphicsDeviceType::Vulkan: return "Vulkan";
        case GraphicsDeviceType::Null: break;
    }
    return "Null";
}

// The reference points into the shared optional: Set changes what it shows and Reset ends its
// life, so don't keep it across either.
const SystemInfo& SystemInfo::Get() {
    auto& current = Current();
    if (!current) current = FromHost();
    return *current;
}

void SystemInfo::Set(SystemInfo info) { Current() = std::move(info); }

void SystemInfo::Reset() { Current().reset(); }

SystemInfo SystemInfo::FromHost() {
    SystemInfo info;
    info.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (info.deviceModel.empty()) info.deviceModel = "PC";
    char host[256] = {};
    // One byte is held back and the buffer starts zeroed, so the name is terminated even if it was
    // cut short.
    if (gethostname(host, sizeof(host) - 1) == 0) info.deviceName = host;
    info.deviceType = DeviceType::Desktop;
    // The client draws nothing on this host: a null graphics device.
    info.graphicsDeviceName = "Null Device";
    info.graphicsDeviceVersion = "NULL 1.0 [1.0]";
    info.graphicsDeviceType = GraphicsDeviceType::Null;
    info.systemMemorySize = SystemMemoryMegabytes();
    unsigned cores = std::thread::hardware_concurrency();
    // The standard library returns 0 when it cannot tell the number of cores.
    info.processorCount = cores == 0 ? 1 : static_cast<int>(cores);
    try {
        // std::stod throws when the line is absent, because the value is then empty. The cast
        // truncates: 2899.998 gives 2899.
        info.processorFrequency = static_cast<int>(std::stod(CpuInfoValue("cpu MHz")));
    } catch (const std::exception&) {
        info.processorFrequency = 0;
    }
    info.processorType = CpuInfoValue("model name");
    info.engineVersion = kEngineVersion;
    return info;
}

}  // namespace engine::device
