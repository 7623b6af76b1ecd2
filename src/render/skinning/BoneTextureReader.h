#pragma once
// Reads a bone texture asset (outside bytes, written by the baking tool): the clip table, the
// extra bones and the raw half-float texture. Every count, length and size is checked against
// the bytes that remain before anything is allocated; a failing asset yields nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/skinning/SkinningTypes.h"

namespace CV::GPUSkinning {

// Little-endian reads over a byte span. A read past the end (or a bad varint or string length)
// fails and leaves the reader failed; later reads fail too.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::byte> bytes) : m_Bytes(bytes) {}

    bool ReadInt32(std::int32_t& out);
    bool ReadFloat(float& out);
    bool ReadBool(bool& out);
    // A varint length (at most five bytes, fitting 32 bits) and that many UTF-8 bytes.
    bool ReadString(std::string& out);
    bool ReadBytes(std::size_t count, std::vector<std::uint8_t>& out);
    // Whether count records of at least recordSize bytes each can still follow.
    bool Fits(std::int64_t count, std::int64_t recordSize) const;

    std::size_t remaining() const { return m_Bytes.size() - m_Position; }
    std::size_t position() const { return m_Position; }
    bool failed() const { return m_Failed; }
    const std::string& error() const { return m_Error; }
    bool Fail(std::string reason);

private:
    bool Take(std::size_t count, const std::byte*& out);
    std::span<const std::byte> m_Bytes;
    std::size_t m_Position = 0;
    bool m_Failed = false;
    std::string m_Error;
};

struct BoneTextureData {
    std::int32_t BlockWidth = 0;
    std::int32_t BlockHeight = 0;
    std::int32_t TextureSize = 0;
    std::vector<std::uint8_t> Texels;  // TextureSize x TextureSize x 8 bytes
};

struct BoneTextureAsset {
    GPUSkinningRTInfo Info;
    BoneTextureData Texture;
};

class BoneTextureReader {
public:
    static constexpr std::int32_t kMaxTextureSize = 16384;

    // Fields 1-6: the clip table (sorted by name hash) and the extra bones.
    static bool ReadAnimationInfo(BinaryReader& reader, std::vector<SkinnedAnimationInfo>& out);
    static bool ReadExtraBoneInfo(BinaryReader& reader, std::optional<ExtraBoneInfo>& out);
    // Fields 7-11.
    static bool ReadTextureData(BinaryReader& reader, BoneTextureData& out);
    // The whole asset; on failure logs "GPUSkinning: bone texture asset {address} is unreadable: ..."
    // and answers nothing.
    static std::optional<BoneTextureAsset> Read(std::span<const std::byte> bytes, const std::string& address);
};

}  // namespace CV::GPUSkinning
