/*
 * Type-erases a callable into a fixed buffer plus a pointer to a table of operations for its type.
 * The constructor picks in-place or heap storage at compile time; afterwards calls, moves and
 * destruction go through the table. A null table pointer means empty, whatever bytes the buffer
 * holds.
 */
#pragma once
// A move-only callable that keeps callables of up to Size bytes in place, so scheduling a job
// with a few captured pointers and numbers does not touch the heap. Bigger ones go to the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::jobs::detail {

template <typename D>
struct IsStdFunction : std::false_type {};
template <typename S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <typename D>
inline constexpr bool kNullable = IsStdFunction<D>::value || std::is_pointer_v<D> || std::is_member_pointer_v<D>;

// Size must hold at least a pointer, because the heap case stores one in the buffer.
template <typename Signature, std::size_t Size = 64>
class InlineFunction;

template <typename R, typename... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Excluding InlineFunction itself leaves moves to the move constructor instead of wrapping one
    // object inside another.
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        if constexpr (kNullable<D>) {
            if (!f) return;  // an empty std::function (or null pointer) stays empty
        }
        if constexpr (kInPlace<D>) {
            ::new (static_cast<void*>(m_Buffer)) D(std::forward<F>(f));
            m_Ops = &kOps<D, true>;
        } else {
            *reinterpret_cast<D**>(m_Buffer) = new D(std::forward<F>(f));
            m_Ops = &kOps<D, false>;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Clear();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Clear(); }

    explicit operator bool() const { return m_Ops != nullptr; }
    // The object must not be empty, since m_Ops is followed unchecked; test it with operator bool
    // first. A const object can still run a callable that changes its own state.
    R operator()(Args... args) const { return m_Ops->invoke(const_cast<unsigned char*>(m_Buffer), std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to);
        void (*destroy)(void*);
    };

    // The move must not throw because InlineFunction's own move is noexcept; other callables go to
    // the heap, where moving copies only a pointer. With Size 64, a 24-byte capture can stay in
    // place and an 80-byte one cannot.
    template <typename D>
    static constexpr bool kInPlace = sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <typename D, bool InPlace>
    static D& Target(void* buffer) {
        if constexpr (InPlace)
            return *std::launder(reinterpret_cast<D*>(buffer));
        else
            return **reinterpret_cast<D**>(buffer);
    }

    template <typename D, bool InPlace>
    static constexpr Ops kOps = {
        [](void* b, Args&&... args) -> R { return Target<D, InPlace>(b)(std::forward<Args>(args)...); },
        [](void* from, void* to) {
            if constexpr (InPlace) {
                ::new (to) D(std::move(Target<D, true>(from)));
                // The source is destroyed here because MoveFrom then marks it empty, and its Clear
                // will do nothing.
                Target<D, true>(from).~D();
            } else {
                *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from);
            }
        },
        [](void* b) {
            if constexpr (InPlace)
                Target<D, true>(b).~D();
            else
                delete *reinterpret_cast<D**>(b);
        },
    };

    // This object must already be empty: the buffer is overwritten without destroying what was
    // there, which is why move assignment calls Clear first.
    void MoveFrom(InlineFunction& other) {
        if (!other.m_Ops) return;
        other.m_Ops->move(other.m_Buffer, m_Buffer);
        m_Ops = other.m_Ops;
        other.m_Ops = nullptr;
    }
    void Clear() {
        if (!m_Ops) return;
        const Ops* ops = m_Ops;
        // Emptied before the destroy call, so a callable whose destructor reaches back here finds
        // the object empty and is not destroyed twice.
        m_Ops = nullptr;
        ops->destroy(m_Buffer);
    }

    alignas(std::max_align_t) unsigned char m_Buffer[Size];
    const Ops* m_Ops = nullptr;
};

}  // namespace engine::jobs::detail
