#pragma once
// Facts about the device the client runs on: one record that the host fills from the machine
// and tests set. Readers take it from here instead of asking the system themselves.
// Main thread only.
#include <string>

namespace engine::device {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
enum class GraphicsDeviceType { Null = 4, OpenGLES2 = 8, OpenGLES3 = 11, Metal = 16, OpenGLCore = 17, Vulkan = 21 };

const char* DeviceTypeName(DeviceType type);
const char* GraphicsDeviceTypeName(GraphicsDeviceType type);

// The Mali details of an ARM GPU (the Java side's "getInfo" object); all zero elsewhere.
struct ArmGPUInfo {
    std::string name;
    std::string architecture;
    int model = 0;
    int shaderCoreCount = 0;
    int l2CacheCount = 0;
    int l2CacheSize = 0;
    int busSize = 0;
    int executionEngineCount = 0;
    int fp32FMACount = 0;
    int fp16FMACount = 0;
    int texelCount = 0;
    int pixelCount = 0;
};

struct SystemInfo {
    std::string deviceModel;
    std::string deviceName;
    DeviceType deviceType = DeviceType::Unknown;

    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    int graphicsDeviceID = 0;
    int graphicsDeviceVendorID = 0;
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
    std::string graphicsDeviceVersion;
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 0;
    int graphicsMemorySize = 0;  // megabytes
    bool supportsComputeShaders = false;
    ArmGPUInfo armGpuInfo;

    int systemMemorySize = 0;  // megabytes
    int processorCount = 1;
    int processorFrequency = 0;  // MHz
    std::string processorType;

    std::string engineVersion;

    // The current record; the host's machine until someone sets another.
    static const SystemInfo& Get();
    static void Set(SystemInfo info);
    // Back to the host's machine (tests).
    static void Reset();
    // Read from this machine now.
    static SystemInfo FromHost();
};

}  // namespace engine::device
