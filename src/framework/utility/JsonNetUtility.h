#pragma once
// JSON conversion of registered types (see SerializedType.h) with two fixed settings.
// Both skip members that lead back to an object being written, and both write maps as
// arrays of {"Key": ..., "Value": ...} objects. With type names every registered object
// carries "$type"; on reading, a "$type" that is not the expected type is refused.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/utility/SerializedType.h"
#include "engine/core/JsonText.h"

namespace CV::Common {

struct JsonSerializerSettings {
    bool typeNames = false;
};

namespace detail {

using Json = nlohmann::ordered_json;
inline constexpr std::string_view kTypeMember = "$type";

class JsonWriter {
public:
    explicit JsonWriter(const JsonSerializerSettings& settings) : m_Settings(settings) {}

    // Nothing when the value leads back to an object being written.
    template <typename T>
    std::optional<Json> Write(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return Json(value);
        } else if constexpr (std::is_enum_v<T>) {
            return Json(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(value)) return Json("NaN");
            if (std::isinf(value)) return Json(value > 0 ? "Infinity" : "-Infinity");
            return Json(value);
        } else if constexpr (Scalar<T> || Text<T>) {
            return Json(value);
        } else if constexpr (IsOptional<T>::value) {
            return value ? Write(*value) : std::optional<Json>(Json(nullptr));
        } else if constexpr (IsSharedPtr<T>::value) {
            if (!value) return Json(nullptr);
            if (m_Stack.Contains(value.get())) return std::nullopt;
            return Write(*value);
        } else if constexpr (MapLike<T>) {
            Json array = Json::array();
            for (const auto& [key, item] : value) {
                auto k = Write(key);
                auto v = Write(item);
                if (!k || !v) continue;
                Json pair = Json::object();
                pair["Key"] = std::move(*k);
                pair["Value"] = std::move(*v);
                array.push_back(std::move(pair));
            }
            return array;
        } else if constexpr (IsVector<T>::value || SetLike<T>) {
            Json array = Json::array();
            for (const auto& item : value)
                if (auto json = Write(static_cast<const typename T::value_type&>(item))) array.push_back(std::move(*json));
            return array;
        } else {
            static_assert(Registered<T>, "The type is not registered with SerializedType.");
            WriteStack::Scope scope(m_Stack, &value);
            Json object = Json::object();
            if (m_Settings.typeNames) object[std::string(kTypeMember)] = std::string(SerializedType<T>::Name);
            ForEachField<T>([&](const auto& field) {
                if (auto json = Write(value.*(field.member))) object[std::string(field.name)] = std::move(*json);
            });
            return object;
        }
    }

private:
    const JsonSerializerSettings& m_Settings;
    WriteStack m_Stack;
};

class JsonReader {
public:
    explicit JsonReader(const JsonSerializerSettings& settings) : m_Settings(settings) {}

    // Fills `value` from `json`; members of registered objects that the text lacks keep
    // their current values.
    template <typename T>
    void Read(const Json& json, T& value, std::string_view path) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) Fail(path, "a boolean");
            value = json.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            Read(json, raw, path);
            value = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            value = ReadInteger<T>(json, path);
        } else if constexpr (std::is_floating_point_v<T>) {
            value = ReadFloat<T>(json, path);
        } else if constexpr (Text<T>) {
            if (!json.is_string()) Fail(path, "a string");
            value = json.get<std::string>();
        } else if constexpr (IsOptional<T>::value) {
            if (json.is_null()) {
                value.reset();
                return;
            }
            if (!value) value.emplace();
            Read(json, *value, path);
        } else if constexpr (IsSharedPtr<T>::value) {
            if (json.is_null()) {
                value.reset();
                return;
            }
            auto fresh = std::make_shared<typename T::element_type>();
            Read(json, *fresh, path);
            value = std::move(fresh);
        } else if constexpr (MapLike<T>) {
            if (!json.is_array()) Fail(path, "an array of Key/Value objects");
            T result{};
            for (const auto& pair : json) {
                if (!pair.is_object() || !pair.contains("Key") || !pair.contains("Value"))
                    Fail(path, "an array of Key/Value objects");
                typename T::key_type key{};
                typename T::mapped_type item{};
                Read(pair["Key"], key, path);
                Read(pair["Value"], item, path);
                result.insert_or_assign(std::move(key), std::move(item));
            }
            value = std::move(result);
        } else if constexpr (IsVector<T>::value || SetLike<T>) {
            if (!json.is_array()) Fail(path, "an array");
            T result{};
            for (const auto& itemJson : json) {
                typename T::value_type item{};
                Read(itemJson, item, path);
                AddReadItem(result, std::move(item));
            }
            value = std::move(result);
        } else {
            static_assert(Registered<T>, "The type is not registered with SerializedType.");
            ReadObject(json, value, path);
        }
    }

private:
    template <typename T>
    void ReadObject(const Json& json, T& value, std::string_view path) {
        DepthGuard guard(m_Depth);
        if (!json.is_object()) Fail(path, "an object");
        if (m_Settings.typeNames) CheckTypeName(json, SerializedType<T>::Name, path);
        ForEachField<T>([&](const auto& field) {
            auto it = json.find(field.name);
            if (it != json.end()) Read(*it, value.*(field.member), field.name);
        });
    }

    template <typename T>
    static T ReadInteger(const Json& json, std::string_view path) {
        if (json.is_number_unsigned()) {
            auto raw = json.get<std::uint64_t>();
            if (!std::in_range<T>(raw)) Fail(path, "an integer in range");
            return static_cast<T>(raw);
        }
        if (json.is_number_integer()) {
            auto raw = json.get<std::int64_t>();
            if (!std::in_range<T>(raw)) Fail(path, "an integer in range");
            return static_cast<T>(raw);
        }
        Fail(path, "an integer");
    }

    template <typename T>
    static T ReadFloat(const Json& json, std::string_view path) {
        if (json.is_number()) {
            double d = json.get<double>();
            // A double beyond the field's range has no defined conversion.
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                Fail(path, "a number in range");
            return static_cast<T>(d);
        }
        if (json.is_string()) {
            const auto& text = json.get_ref<const std::string&>();
            if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
            if (text == "Infinity") return std::numeric_limits<T>::infinity();
            if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
        }
        Fail(path, "a number");
    }

    static void CheckTypeName(const Json& json, std::string_view expected, std::string_view path);
    [[noreturn]] static void Fail(std::string_view path, std::string_view expected);

    const JsonSerializerSettings& m_Settings;
    int m_Depth = 0;
};

}  // namespace detail

class JsonNetUtility {
public:
    static constexpr JsonSerializerSettings WithTypeSetting{true};
    static constexpr JsonSerializerSettings WithoutTypeSetting{false};

    // Indented JSON text.
    template <typename T>
    static std::string ToJson(const T& saveData, const JsonSerializerSettings& settings) {
        auto json = detail::JsonWriter(settings).Write(saveData);
        return json ? json->dump(2) : std::string("null");
    }
    template <typename T>
    static std::string ToJsonWithType(const T& saveData) {
        return ToJson(saveData, WithTypeSetting);
    }
    template <typename T>
    static std::string ToJsonWithoutType(const T& saveData) {
        return ToJson(saveData, WithoutTypeSetting);
    }

    // Nothing for an empty text or a JSON null; malformed JSON throws the reader's error,
    // values of the wrong shape a SerializationException.
    template <typename T>
    static std::optional<T> FromJson(std::string_view json, const JsonSerializerSettings& settings) {
        if (json.empty()) return std::nullopt;
        auto parsed = Parse(json);
        if (parsed.is_null()) return std::nullopt;
        T value{};
        detail::JsonReader(settings).Read(parsed, value, "$");
        return value;
    }
    template <typename T>
    static std::optional<T> FromJsonWithType(std::string_view json) {
        return FromJson<T>(json, WithTypeSetting);
    }
    template <typename T>
    static std::optional<T> FromJsonWithoutType(std::string_view json) {
        return FromJson<T>(json, WithoutTypeSetting);
    }

    // Fills the members of an existing object that the text names.
    template <typename T>
    static void PopulateObject(std::string_view json, T& obj, const JsonSerializerSettings& settings) {
        detail::JsonReader(settings).Read(Parse(json), obj, "$");
    }
    template <typename T>
    static void PopulateWithType(std::string_view json, T& obj) {
        PopulateObject(json, obj, WithTypeSetting);
    }
    template <typename T>
    static void PopulateWithoutType(std::string_view json, T& obj) {
        PopulateObject(json, obj, WithoutTypeSetting);
    }

private:
    // Data nested deeper than the reader allows is of the wrong shape, as the reader's own
    // depth check says for trees built in code.
    static detail::Json Parse(std::string_view json) {
        try {
            return engine::ParseJson<detail::Json>(json);
        } catch (const engine::JsonTooDeep& e) {
            throw SerializationException(e.what());
        }
    }
};

}  // namespace CV::Common
