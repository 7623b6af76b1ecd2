#pragma once
// Pooled maps and sets for code that needs a scratch collection per call: Release empties
// the collection but keeps its buckets. Main thread only.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

template <typename C>
class CollectionPool {
public:
    static C& Get() {
        auto& pool = Pool();
        if (pool.free.empty()) {
            pool.all.push_back(std::make_unique<C>());
            return *pool.all.back();
        }
        C* c = pool.free.back();
        pool.free.pop_back();
        return *c;
    }
    // A collection not lent out by this pool, or released twice, is refused: handing it
    // out again would give it two users.
    static void Release(C& collection) {
        auto& pool = Pool();
        bool ours = false;
        for (auto& owned : pool.all) ours = ours || owned.get() == &collection;
        bool isFree = false;
        for (C* f : pool.free) isFree = isFree || f == &collection;
        if (!ours || isFree) {
            Debug::LogError("Trying to release a collection that is not lent out by this pool.");
            return;
        }
        collection.clear();
        pool.free.push_back(&collection);
    }
    static int countAll() { return static_cast<int>(Pool().all.size()); }
    static int countInactive() { return static_cast<int>(Pool().free.size()); }

private:
    struct State {
        std::vector<std::unique_ptr<C>> all;
        std::vector<C*> free;
    };
    static State& Pool() {
        static State s_State;
        return s_State;
    }
};

template <typename K, typename V>
using DictionaryPool = CollectionPool<std::unordered_map<K, V>>;

template <typename T>
using HashSetPool = CollectionPool<std::unordered_set<T>>;

}  // namespace engine
