#pragma once
// Writes bone texture assets for tests: clips (with root motion and events), extra bones and
// a texture of the given side, in the baking tool's little-endian layout.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

class BoneTextureWriter {
public:
    struct Event {
        float time = 0;
        std::int32_t intParameter = 0;
        float floatParameter = 0;
        std::string stringParameter, objectParameter, function;
    };
    struct Clip {
        std::string name;
        std::int32_t animationIndex = 0, totalFrame = 10, fps = 10;
        bool rootMotion = false;
        std::int32_t wrapMode = 2;
        std::vector<float> rootMotionFloats;  // totalFrame x 6 when rootMotion
        std::vector<Event> events;
    };

    std::vector<Clip> clips;
    std::vector<std::string> extraBones;  // with hasExtraBones when not empty
    bool hasExtraBones = false;
    std::int32_t blockWidth = 4, blockHeight = 2, textureSize = 4;

    std::string Bytes() const {
        std::string out;
        Int(out, static_cast<std::int32_t>(clips.size()));
        for (const Clip& c : clips) ClipBytes(out, c);
        out.push_back(hasExtraBones || !extraBones.empty() ? 1 : 0);
        if (hasExtraBones || !extraBones.empty()) {
            Int(out, static_cast<std::int32_t>(extraBones.size()));
            for (const std::string& name : extraBones) String(out, name);
            for (std::size_t b = 0; b < extraBones.size(); ++b)
                for (int k = 0; k < 16; ++k) Float(out, k % 5 == 0 ? 1.0f : static_cast<float>(b));  // identity, row 3 = b
        }
        Int(out, blockWidth);
        Int(out, blockHeight);
        Int(out, textureSize);
        const std::int64_t bytes = static_cast<std::int64_t>(textureSize) * textureSize * 8;
        Int(out, static_cast<std::int32_t>(bytes));
        for (std::int64_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>(i & 0x7F));
        return out;
    }

    static void ClipBytes(std::string& out, const Clip& c) {
        String(out, c.name);
        Int(out, c.animationIndex);
        Int(out, c.totalFrame);
        Int(out, c.fps);
        out.push_back(c.rootMotion ? 1 : 0);
        Int(out, c.wrapMode);
        if (c.rootMotion)
            for (float f : c.rootMotionFloats) Float(out, f);
        Int(out, static_cast<std::int32_t>(c.events.size()));
        for (const Event& e : c.events) {
            Float(out, e.time);
            Int(out, e.intParameter);
            Float(out, e.floatParameter);
            String(out, e.stringParameter);
            String(out, e.objectParameter);
            String(out, e.function);
        }
    }
    static void Int(std::string& out, std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    static void Float(std::string& out, float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, 4);
        Int(out, bits);
    }
    static void String(std::string& out, const std::string& s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            out.push_back(static_cast<char>(b));
        } while (n);
        out += s;
    }
};

}  // namespace testing_support
