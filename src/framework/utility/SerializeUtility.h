#pragma once
// Binary object serialisation of registered types to files and from bytes. A stored
// object of another type than asked for is an InvalidCastException; a stored null reads
// back as nothing. Files are written to a temporary file and renamed into place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "framework/utility/BinaryFormat.h"

namespace CV {

namespace detail {
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);
}  // namespace detail

class SerializeUtility {
public:
    // A null object is stored as null.
    template <Common::Registered T>
    static void NativeBinarySerialize(const T* obj, const std::filesystem::path& path) {
        Common::detail::BinaryWriter writer;
        writer.Header(obj != nullptr);
        if (obj) writer.Write(*obj);
        auto bytes = writer.Take();
        detail::WriteFileAtomically(path, bytes);
    }
    template <Common::Registered T>
    static void NativeBinarySerialize(const T& obj, const std::filesystem::path& path) {
        NativeBinarySerialize(&obj, path);
    }

    template <Common::Registered T>
    static std::optional<T> NativeBinaryDeserialize(const std::filesystem::path& path) {
        auto bytes = detail::ReadWholeFile(path);
        return NativeBinaryDeserialize<T>(std::span<const std::uint8_t>(bytes));
    }
    template <Common::Registered T>
    static std::optional<T> NativeBinaryDeserialize(std::span<const std::uint8_t> bytes) {
        Common::detail::BinaryReader reader(bytes);
        if (!reader.Header()) return std::nullopt;
        reader.CheckRootType(Common::SerializedType<T>::Name);
        T value{};
        reader.Read(value);
        if (!reader.AtEnd()) throw Common::SerializationException("Binary data has bytes after the object.");
        return value;
    }
};

namespace Common {

// The scripts' copy, under its own operation names.
class SerializeUtility {
public:
    template <Registered T>
    static void NativeBinarySerializeToFile(const T& obj, const std::filesystem::path& fileName) {
        CV::SerializeUtility::NativeBinarySerialize(&obj, fileName);
    }
    template <Registered T>
    static void NativeBinarySerializeToFile(const T* obj, const std::filesystem::path& fileName) {
        CV::SerializeUtility::NativeBinarySerialize(obj, fileName);
    }
    template <Registered T>
    static std::optional<T> NativeBinaryDeserializeFromFile(const std::filesystem::path& fileName) {
        return CV::SerializeUtility::NativeBinaryDeserialize<T>(fileName);
    }
    template <Registered T>
    static std::optional<T> NativeBinaryDeserialize(std::span<const std::uint8_t> bytes) {
        return CV::SerializeUtility::NativeBinaryDeserialize<T>(bytes);
    }
};

}  // namespace Common

}  // namespace CV
