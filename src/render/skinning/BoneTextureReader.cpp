/*
 * Turns the bytes of a baked asset into clips, extra bones and texels, front to back in one pass.
 * Read runs three section readers over one BinaryReader, whose position is the only link between
 * them, so their order is the file's order. Each primitive read goes through Take, which checks
 * the bytes left. The first failure is latched in the reader with its byte position, and Read logs
 * it.
 */
#include "render/skinning/BoneTextureReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "render/skinning/SkinningHash.h"

namespace CV::GPUSkinning {

namespace {
// Smallest encodings, used to bound counts before anything is reserved.
constexpr std::int64_t kMinString = 1;
// The parts follow ReadAnimationInfo's reads: name, three ints, the root motion flag, the wrap
// mode and the event count, 22 bytes in all. A field added there must be added here.
constexpr std::int64_t kMinClip = kMinString + 4 + 4 + 4 + 1 + 4 + 4;
constexpr std::int64_t kMinEvent = 4 + 4 + 4 + 3 * kMinString;
constexpr std::int64_t kRootMotionFrame = 6 * 4;
constexpr std::int64_t kMatrix = 16 * 4;
}  // namespace

// Only the first reason is kept, because later failures merely follow from it. The constant false
// lets callers fail and return in one statement.
bool BinaryReader::Fail(std::string reason) {
    if (!m_Failed) {
        m_Failed = true;
        m_Error = engine::Format("{0} at byte {1}", reason, m_Position);
    }
    return false;
}

// The single place where the position moves. A refused read leaves the position where it was, so
// the error names the start of the read that did not fit.
bool BinaryReader::Take(std::size_t count, const std::byte*& out) {
    if (m_Failed) return false;
    if (count > remaining()) return Fail(engine::Format("{0} bytes needed, {1} left", count, remaining()));
    out = m_Bytes.data() + m_Position;
    m_Position += count;
    return true;
}

bool BinaryReader::ReadInt32(std::int32_t& out) {
    const std::byte* p = nullptr;
    if (!Take(4, p)) return false;
    std::uint32_t v = 0;
    // Goes from the highest byte down, so the result does not depend on the machine's byte order:
    // bytes 2C 01 00 00 give 300.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    out = static_cast<std::int32_t>(v);
    return true;
}

bool BinaryReader::ReadFloat(float& out) {
    std::int32_t bits = 0;
    if (!ReadInt32(bits)) return false;
    out = std::bit_cast<float>(bits);
    return true;
}

bool BinaryReader::ReadBool(bool& out) {
    const std::byte* p = nullptr;
    if (!Take(1, p)) return false;
    out = *p != std::byte{0};
    return true;
}

bool BinaryReader::ReadString(std::string& out) {
    std::uint64_t length = 0;
    // Seven bits per byte, lowest group first, with the top bit meaning that more follow: AC 02 is
    // 0x2C + (2 << 7) = 300.
    for (int i = 0;; ++i) {
        if (i == 5) return Fail("string length longer than five bytes");
        const std::byte* p = nullptr;
        if (!Take(1, p)) return false;
        const auto b = static_cast<std::uint8_t>(*p);
        length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    // Five groups can carry 35 bits, so the sum is held in 64 bits and checked before it is used
    // as a size.
    if (length > 0x7FFFFFFF) return Fail("string length out of range");
    const std::byte* p = nullptr;
    if (!Take(static_cast<std::size_t>(length), p)) return false;
    out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
    return true;
}

bool BinaryReader::ReadBytes(std::size_t count, std::vector<std::uint8_t>& out) {
    const std::byte* p = nullptr;
    if (!Take(count, p)) return false;
    out.resize(count);
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (count) std::memcpy(out.data(), p, count);
    return true;
}

bool BinaryReader::Fits(std::int64_t count, std::int64_t recordSize) const {
    // Dividing the remainder avoids a product that could overflow. With 100 bytes left and 22-byte
    // records, 4 pass and 5 do not. recordSize must not be zero.
    return count >= 0 && count <= static_cast<std::int64_t>(remaining()) / recordSize;
}

bool BoneTextureReader::ReadAnimationInfo(BinaryReader& r, std::vector<SkinnedAnimationInfo>& out) {
    std::int32_t clipCount = 0;
    if (!r.ReadInt32(clipCount)) return false;
    if (clipCount < 0) return r.Fail(engine::Format("negative clip count {0}", clipCount));
    // Runs before reserve, so a damaged count cannot ask for more memory than the asset's own size
    // justifies.
    if (!r.Fits(clipCount, kMinClip)) return r.Fail(engine::Format("clip count {0} exceeds the asset", clipCount));
    out.clear();
    out.reserve(static_cast<std::size_t>(clipCount));
    for (std::int32_t i = 0; i < clipCount; ++i) {
        SkinnedAnimationInfo clip;
        if (!r.ReadString(clip.Name) || !r.ReadInt32(clip.AnimationIndex) || !r.ReadInt32(clip.TotalFrame) ||
            !r.ReadInt32(clip.FPS) || !r.ReadBool(clip.RootMotion) || !r.ReadInt32(clip.WrapMode))
            return false;
        clip.NameHash = StringHash(clip.Name);
        // Frames are stored only for root motion clips, each as velocity then angular velocity, 24
        // bytes together: 30 frames take 720 bytes.
        if (clip.RootMotion) {
            if (clip.TotalFrame < 0) return r.Fail(engine::Format("negative frame count {0} of clip {1}", clip.TotalFrame, clip.Name));
            if (!r.Fits(clip.TotalFrame, kRootMotionFrame))
                return r.Fail(engine::Format("root motion of clip {0} exceeds the asset", clip.Name));
            clip.Velocitys.resize(static_cast<std::size_t>(clip.TotalFrame));
            clip.AngularVelocitys.resize(static_cast<std::size_t>(clip.TotalFrame));
            for (std::int32_t f = 0; f < clip.TotalFrame; ++f) {
                engine::Vector3& v = clip.Velocitys[f];
                engine::Vector3& a = clip.AngularVelocitys[f];
                if (!r.ReadFloat(v.x) || !r.ReadFloat(v.y) || !r.ReadFloat(v.z) || !r.ReadFloat(a.x) || !r.ReadFloat(a.y) ||
                    !r.ReadFloat(a.z))
                    return false;
            }
        }
        std::int32_t eventCount = 0;
        if (!r.ReadInt32(eventCount)) return false;
        // A count of zero or less stores no events and leaves clip.Events as it was constructed.
        if (eventCount > 0) {
            if (!r.Fits(eventCount, kMinEvent)) return r.Fail(engine::Format("events of clip {0} exceed the asset", clip.Name));
            auto events = std::make_shared<std::vector<SkinnedAnimationEvent>>();
            events->reserve(static_cast<std::size_t>(eventCount));
            for (std::int32_t e = 0; e < eventCount; ++e) {
                SkinnedAnimationEvent ev;
                if (!r.ReadFloat(ev.time) || !r.ReadInt32(ev.intParameter) || !r.ReadFloat(ev.floatParameter) ||
                    !r.ReadString(ev.stringParameter) || !r.ReadString(ev.objectParameter) || !r.ReadString(ev.function))
                    return false;
                events->push_back(std::move(ev));
            }
            clip.Events = std::move(events);
        }
        out.push_back(std::move(clip));
    }
    // The sort is stable, so clips that the comparer holds equal keep their order in the file.
    std::stable_sort(out.begin(), out.end(), SkinningNameHashComparer{});
    return true;
}

bool BoneTextureReader::ReadExtraBoneInfo(BinaryReader& r, std::optional<ExtraBoneInfo>& out) {
    out.reset();
    bool hasExtraBones = false;
    if (!r.ReadBool(hasExtraBones)) return false;
    if (!hasExtraBones) return true;
    std::int32_t count = 0;
    if (!r.ReadInt32(count)) return false;
    if (count < 0) return r.Fail(engine::Format("negative extra bone count {0}", count));
    // Each bone needs at least 65 bytes, one for an empty name and 64 for its matrix.
    if (!r.Fits(count, kMinString + kMatrix)) return r.Fail(engine::Format("extra bone count {0} exceeds the asset", count));
    ExtraBoneInfo info;
    info.extraBones.resize(static_cast<std::size_t>(count));
    for (std::string& name : info.extraBones)
        if (!r.ReadString(name)) return false;
    // Checked again because real names may have used more than the one byte assumed above.
    if (!r.Fits(count, kMatrix)) return r.Fail("extra bind poses exceed the asset");
    info.extraBindPoses.resize(static_cast<std::size_t>(count));
    // All names come first, then all matrices, each column by column: k = 13 lands in row 1,
    // column 3.
    for (engine::Matrix4x4& m : info.extraBindPoses)
        for (int k = 0; k < 16; ++k)
            if (!r.ReadFloat(m(k % 4, k / 4))) return false;
    out = std::move(info);
    return true;
}

bool BoneTextureReader::ReadTextureData(BinaryReader& r, BoneTextureData& out) {
    std::int32_t byteCount = 0;
    if (!r.ReadInt32(out.BlockWidth) || !r.ReadInt32(out.BlockHeight) || !r.ReadInt32(out.TextureSize) || !r.ReadInt32(byteCount))
        return false;
    const std::int32_t size = out.TextureSize;
    if (size < 1 || size > kMaxTextureSize) return r.Fail(engine::Format("texture size {0} out of 1..{1}", size, kMaxTextureSize));
    if (out.BlockWidth < 1 || out.BlockWidth > size || out.BlockHeight < 1 || out.BlockHeight > size)
        return r.Fail(engine::Format("block {0} x {1} out of 1..{2}", out.BlockWidth, out.BlockHeight, size));
    // Widened to 64 bits first, because 16384 x 16384 x 8 is 2^31, one more than an int32 can
    // hold. A size of 256 expects 524288 bytes.
    const std::int64_t expected = static_cast<std::int64_t>(size) * size * 8;
    if (byteCount != expected) return r.Fail(engine::Format("byte count {0} is not {1}", byteCount, expected));
    return r.ReadBytes(static_cast<std::size_t>(byteCount), out.Texels);
}

std::optional<BoneTextureAsset> BoneTextureReader::Read(std::span<const std::byte> bytes, const std::string& address) {
    BinaryReader reader(bytes);
    BoneTextureAsset asset;
    // The chain stops at the first section that fails, and the partly filled asset is dropped with
    // it.
    if (ReadAnimationInfo(reader, asset.Info.AnimationInfos) && ReadExtraBoneInfo(reader, asset.Info.ExBoneInfo) &&
        ReadTextureData(reader, asset.Texture))
        return asset;
    engine::Debug::LogError(engine::Format("GPUSkinning: bone texture asset {0} is unreadable: {1}", address, reader.error()));
    return std::nullopt;
}

}  // namespace CV::GPUSkinning
