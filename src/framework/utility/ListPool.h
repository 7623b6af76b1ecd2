#pragma once
// Pooled lists for per-frame code: Release empties a list but keeps its capacity.
#include <vector>

#include "framework/utility/ObjectPool.h"

namespace CV {

template <typename T>
class ListPool {
public:
    static std::vector<T>& Get() { return Pool().Get(); }
    static void Release(std::vector<T>& list) { Pool().Release(list); }

private:
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> s_Pool({}, [](std::vector<T>& list) { list.clear(); });
        return s_Pool;
    }
};

}  // namespace CV
