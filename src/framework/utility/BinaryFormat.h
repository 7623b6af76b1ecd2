#pragma once
// The compact binary form of registered types (see SerializedType.h), little-endian:
// "CVSB", a version byte, a presence byte (0 for a stored null), then the root object.
// An object is its type name and its field count followed by the field values in
// declaration order; strings and lists carry a u32 length. Readers check every bound
// and every type name against the type asked for.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utility/SerializedType.h"

namespace CV::Common::detail {

inline constexpr char kBinaryMagic[4] = {'C', 'V', 'S', 'B'};
inline constexpr std::uint8_t kBinaryVersion = 1;

class BinaryWriter {
public:
    template <typename T>
    void Write(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            Byte(value ? 1 : 0);
        } else if constexpr (std::is_enum_v<T>) {
            Write(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            Raw(static_cast<std::make_unsigned_t<T>>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            Raw(std::bit_cast<std::uint32_t>(value));
        } else if constexpr (std::is_same_v<T, double>) {
            Raw(std::bit_cast<std::uint64_t>(value));
        } else if constexpr (Text<T>) {
            String(value);
        } else if constexpr (IsOptional<T>::value) {
            Byte(value ? 1 : 0);
            if (value) Write(*value);
        } else if constexpr (IsSharedPtr<T>::value) {
            Byte(value ? 1 : 0);
            if (!value) return;
            if (m_Stack.Contains(value.get()))
                throw SerializationException("The object graph leads back to an object being written.");
            Write(*value);
        } else if constexpr (MapLike<T>) {
            Count(value.size());
            for (const auto& [key, item] : value) {
                Write(key);
                Write(item);
            }
        } else if constexpr (IsVector<T>::value || SetLike<T>) {
            Count(value.size());
            for (const auto& item : value) Write(static_cast<const typename T::value_type&>(item));
        } else {
            static_assert(Registered<T>, "The type is not registered with SerializedType.");
            WriteStack::Scope scope(m_Stack, &value);
            String(SerializedType<T>::Name);
            Count(FieldCount<T>());
            ForEachField<T>([&](const auto& field) { Write(value.*(field.member)); });
        }
    }

    void Header(bool present);
    std::vector<std::uint8_t> Take() { return std::move(m_Bytes); }

private:
    template <typename U>
    void Raw(U value) {
        for (std::size_t i = 0; i < sizeof(U); ++i) m_Bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void Byte(std::uint8_t value) { m_Bytes.push_back(value); }
    void Count(std::size_t count);
    void String(std::string_view text);

    std::vector<std::uint8_t> m_Bytes;
    WriteStack m_Stack;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    template <typename T>
    void Read(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            std::uint8_t b = Byte();
            if (b > 1) Fail("a boolean byte");
            value = b == 1;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            Read(raw);
            value = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            value = static_cast<T>(Raw<std::make_unsigned_t<T>>());
        } else if constexpr (std::is_same_v<T, float>) {
            value = std::bit_cast<float>(Raw<std::uint32_t>());
        } else if constexpr (std::is_same_v<T, double>) {
            value = std::bit_cast<double>(Raw<std::uint64_t>());
        } else if constexpr (Text<T>) {
            value = String();
        } else if constexpr (IsOptional<T>::value) {
            if (!Presence()) {
                value.reset();
                return;
            }
            value.emplace();
            Read(*value);
        } else if constexpr (IsSharedPtr<T>::value) {
            if (!Presence()) {
                value.reset();
                return;
            }
            auto fresh = std::make_shared<typename T::element_type>();
            Read(*fresh);
            value = std::move(fresh);
        } else if constexpr (MapLike<T>) {
            DepthGuard guard(m_Depth);
            T result{};
            for (std::size_t n = Count(); n > 0; --n) {
                typename T::key_type key{};
                typename T::mapped_type item{};
                Read(key);
                Read(item);
                result.insert_or_assign(std::move(key), std::move(item));
            }
            value = std::move(result);
        } else if constexpr (IsVector<T>::value || SetLike<T>) {
            DepthGuard guard(m_Depth);
            T result{};
            for (std::size_t n = Count(); n > 0; --n) {
                typename T::value_type item{};
                Read(item);
                AddReadItem(result, std::move(item));
            }
            value = std::move(result);
        } else {
            static_assert(Registered<T>, "The type is not registered with SerializedType.");
            DepthGuard guard(m_Depth);
            CheckType(String(), SerializedType<T>::Name, FieldCount<T>());
            ForEachField<T>([&](const auto& field) { Read(value.*(field.member)); });
        }
    }

    // False for a stored null.
    bool Header();
    bool AtEnd() const { return m_Position == m_Bytes.size(); }
    // The stored root type name, without consuming it.
    std::string PeekTypeName();
    void CheckRootType(std::string_view expected);

private:
    template <typename U>
    U Raw() {
        auto bytes = Take(sizeof(U));
        U value = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
        return value;
    }
    std::uint8_t Byte() { return Take(1)[0]; }
    bool Presence();
    std::size_t Count();
    std::string String();
    std::span<const std::uint8_t> Take(std::size_t count);
    void CheckType(const std::string& stored, std::string_view expected, std::size_t fieldCount);
    [[noreturn]] void Fail(std::string_view what) const;

    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Position = 0;
    int m_Depth = 0;
};

}  // namespace CV::Common::detail
