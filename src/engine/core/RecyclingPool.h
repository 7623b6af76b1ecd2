#pragma once
// Shared objects that go back to a pool when their last owner lets go, keeping their buffers,
// so each frame's jobs reuse last frame's memory instead of the heap. The last owner may be
// any thread; the pool's lock orders the hand-back before the next reuse.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

// Allocates the shared pointers' control blocks from a free list per block type.
template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n == 1) {
            std::lock_guard lock(Blocks().mutex);
            if (Node* node = Blocks().head) {
                Blocks().head = node->next;
                return reinterpret_cast<T*>(node);
            }
        }
        return static_cast<T*>(::operator new(n * Size(), std::align_val_t(Align())));
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1) {
            std::lock_guard lock(Blocks().mutex);
            Node* node = reinterpret_cast<Node*>(p);
            node->next = Blocks().head;
            Blocks().head = node;
            return;
        }
        ::operator delete(p, std::align_val_t(Align()));
    }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t Size() { return sizeof(T) > sizeof(Node) ? sizeof(T) : sizeof(Node); }
    static constexpr std::size_t Align() { return alignof(T) > alignof(Node) ? alignof(T) : alignof(Node); }
    struct FreeList {
        std::mutex mutex;
        Node* head = nullptr;
    };
    // Never destroyed: handles held by statics may let go during exit.
    static FreeList& Blocks() {
        static FreeList* s_List = new FreeList;
        return *s_List;
    }
};

// T::Recycle(), where T has one, drops what the object holds (it may release other pooled
// objects) but keeps its buffers' capacity. Without one, the next user overwrites the object.
template <typename T, std::size_t MaxIdle = 256>
class RecyclingPool {
public:
    static std::shared_ptr<T> Acquire() {
        T* object = nullptr;
        {
            std::lock_guard lock(State().mutex);
            if (!State().idle.empty()) {
                object = State().idle.back();
                State().idle.pop_back();
            }
        }
        if (!object) object = new T();
        return std::shared_ptr<T>(object, Release, BlockAllocator<T>());
    }

private:
    static void Release(T* object) {
        if constexpr (requires { object->Recycle(); }) object->Recycle();
        {
            std::lock_guard lock(State().mutex);
            if (State().idle.size() < MaxIdle) {
                if (State().idle.capacity() == 0) State().idle.reserve(MaxIdle);
                State().idle.push_back(object);
                return;
            }
        }
        delete object;
    }
    struct Idle {
        std::mutex mutex;
        std::vector<T*> idle;
    };
    // Never destroyed, like the block free list.
    static Idle& State() {
        static Idle* s_Idle = new Idle;
        return *s_Idle;
    }
};

}  // namespace engine
