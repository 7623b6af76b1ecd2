#include "framework/utility/BinaryFormat.h"

#include <limits>

namespace CV::Common::detail {

void BinaryWriter::Header(bool present) {
    m_Bytes.insert(m_Bytes.end(), std::begin(kBinaryMagic), std::end(kBinaryMagic));
    Byte(kBinaryVersion);
    Byte(present ? 1 : 0);
}

void BinaryWriter::Count(std::size_t count) {
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw SerializationException("A list is too long for the binary form.");
    Raw(static_cast<std::uint32_t>(count));
}

void BinaryWriter::String(std::string_view text) {
    Count(text.size());
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
}

bool BinaryReader::Header() {
    auto magic = Take(sizeof kBinaryMagic);
    if (std::memcmp(magic.data(), kBinaryMagic, sizeof kBinaryMagic) != 0) Fail("the \"CVSB\" marker");
    if (Byte() != kBinaryVersion) Fail("format version 1");
    return Presence();
}

std::string BinaryReader::PeekTypeName() {
    std::size_t saved = m_Position;
    std::string name = String();
    m_Position = saved;
    return name;
}

void BinaryReader::CheckRootType(std::string_view expected) {
    std::string stored = PeekTypeName();
    if (stored != expected)
        throw InvalidCastException("The stored object is of type \"" + stored + "\", not \"" +
                                   std::string(expected) + "\".");
}

bool BinaryReader::Presence() {
    std::uint8_t b = Byte();
    if (b > 1) Fail("a presence byte");
    return b == 1;
}

// Every stored value takes at least one byte, so a count beyond the bytes left is corrupt
// and is refused before anything is allocated for it.
std::size_t BinaryReader::Count() {
    std::size_t count = Raw<std::uint32_t>();
    if (count > m_Bytes.size() - m_Position) Fail("a length within the data");
    return count;
}

std::string BinaryReader::String() {
    auto bytes = Take(Count());
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::span<const std::uint8_t> BinaryReader::Take(std::size_t count) {
    if (count > m_Bytes.size() - m_Position) Fail("more bytes");
    auto bytes = m_Bytes.subspan(m_Position, count);
    m_Position += count;
    return bytes;
}

void BinaryReader::CheckType(const std::string& stored, std::string_view expected, std::size_t fieldCount) {
    if (stored != expected)
        throw SerializationException("Binary data holds type \"" + stored + "\" where \"" + std::string(expected) +
                                     "\" is expected.");
    std::uint32_t storedCount = Raw<std::uint32_t>();
    if (storedCount != fieldCount)
        throw SerializationException("Binary data holds " + std::to_string(storedCount) + " fields of \"" + stored +
                                     "\", expected " + std::to_string(fieldCount) + ".");
}

void BinaryReader::Fail(std::string_view what) const {
    throw SerializationException("Binary data is corrupt at byte " + std::to_string(m_Position) + ": expected " +
                                 std::string(what) + ".");
}

}  // namespace CV::Common::detail
