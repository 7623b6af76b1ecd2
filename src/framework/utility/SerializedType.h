#pragma once
// The closed registry of types that the JSON and binary helpers may create. A type joins
// it by specialising SerializedType with its stored name and its fields:
//
//   template <> struct CV::Common::SerializedType<Settings> {
//       static constexpr std::string_view Name = "CV.Settings";
//       static constexpr auto Fields = std::make_tuple(CV::Common::MakeField("volume", &Settings::volume));
//   };
//
// Readers only ever build the type that the C++ code asks for at each position; a stored
// type name is checked against it and never chooses the type.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CV::Common {

class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stored object is of another type than the one asked for.
class InvalidCastException : public SerializationException {
public:
    using SerializationException::SerializationException;
};

template <typename C, typename M>
struct Field {
    std::string_view name;
    M C::*member;
};

template <typename C, typename M>
constexpr Field<C, M> MakeField(std::string_view name, M C::*member) {
    return {name, member};
}

template <typename T>
struct SerializedType;

template <typename T>
concept Registered = requires {
    { SerializedType<T>::Name } -> std::convertible_to<std::string_view>;
    SerializedType<T>::Fields;
};

template <typename T, typename F>
void ForEachField(F&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, SerializedType<T>::Fields);
}

template <typename T>
constexpr std::size_t FieldCount() {
    return std::tuple_size_v<std::remove_cvref_t<decltype(SerializedType<T>::Fields)>>;
}

namespace detail {

// Deeper data than this is refused instead of exhausting the stack.
inline constexpr int kMaxDepth = 256;

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
concept Text = std::is_same_v<T, std::string>;
template <typename T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// Maps of any kind (std::map, std::unordered_map, SerializableDictionary) are stored as a
// list of key-value pairs; sets as a list of items.
template <typename T>
concept MapLike = !Text<T> && requires(T m, typename T::key_type k, typename T::mapped_type v) {
    m.insert_or_assign(k, v);
    m.begin();
    m.end();
};
template <typename T>
concept SetLike = !Text<T> && !MapLike<T> && requires(T s, typename T::value_type v) {
    typename T::value_type;
    s.insert(v);
    s.begin();
    s.end();
};

template <typename T>
concept Nullable = IsOptional<T>::value || IsSharedPtr<T>::value;

// Adds a read item to a list or a set, in the order read.
template <typename T>
void AddReadItem(T& container, typename T::value_type&& item) {
    if constexpr (IsVector<T>::value)
        container.push_back(std::move(item));
    else
        container.insert(std::move(item));
}

// The registered objects being written, outermost first, to skip or refuse members that
// lead back to one of them; it also bounds the nesting depth.
class WriteStack {
public:
    class Scope {
    public:
        Scope(WriteStack& stack, const void* object) : m_Stack(stack) { m_Stack.Push(object); }
        ~Scope() { m_Stack.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WriteStack& m_Stack;
    };

    bool Contains(const void* object) const {
        for (const void* o : m_Objects)
            if (o == object) return true;
        return false;
    }
    void Push(const void* object) {
        if (m_Objects.size() >= static_cast<std::size_t>(kMaxDepth))
            throw SerializationException("The object graph is nested too deeply.");
        m_Objects.push_back(object);
    }
    void Pop() { m_Objects.pop_back(); }

private:
    std::vector<const void*> m_Objects;
};

class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_Depth(depth) {
        if (++m_Depth > kMaxDepth) {
            --m_Depth;
            throw SerializationException("The stored data is nested too deeply.");
        }
    }
    ~DepthGuard() { --m_Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_Depth;
};

}  // namespace detail

}  // namespace CV::Common
