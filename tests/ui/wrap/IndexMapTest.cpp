// The shown-item map against an ordered map, over the ways a list scrolls: whole pages
// forward and back, one row at a time, and changes in the middle.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/wrap/IndexMap.h"

namespace {

using Map = CV::IndexMap<engine::GameObject>;

// One change to the map. A removal has to name an index that is present, or the test stops at its
// ASSERT.
struct Op {
    bool add;
    int index;
};

// The range is half open: Page(0, 20, true) adds 0 to 19.
std::vector<Op> Page(int from, int to, bool add) {
    std::vector<Op> ops;
    for (int i = from; i < to; ++i) ops.push_back({add, i});
    return ops;
}

std::vector<Op> Concat(std::initializer_list<std::vector<Op>> parts) {
    std::vector<Op> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Slides a window of fixed size. With 100 rows and a window of 20 the first step removes 0 and
// adds 20, the last leaves 100 to 119 shown, and the way back ends at 0 to 19 again.
std::vector<Op> RowByRow(int rows, int window) {
    std::vector<Op> ops = Page(0, window, true);
    for (int i = 0; i < rows; ++i) {
        ops.push_back({false, i});
        ops.push_back({true, i + window});
    }
    // And back up.
    for (int i = rows - 1; i >= 0; --i) {
        ops.push_back({false, i + window});
        ops.push_back({true, i});
    }
    return ops;
}

TEST(IndexMapTest, AgreesWithAnOrderedMapWhileScrolling) {
    struct Case {
        const char* name;
        std::vector<Op> ops;
    };
    const std::vector<Case> cases = {
        {"page forward", Concat({Page(0, 20, true), Page(0, 20, false), Page(20, 40, true), Page(20, 40, false), Page(40, 60, true)})},
        {"page back", Concat({Page(40, 60, true), Page(40, 60, false), Page(20, 40, true), Page(20, 40, false), Page(0, 20, true)})},
        {"row by row", RowByRow(100, 20)},
        {"half pages", Concat({Page(0, 20, true), Page(0, 10, false), Page(20, 30, true), Page(10, 15, false), Page(5, 15, true)})},
        {"middle", Concat({Page(0, 10, true), {{false, 0}, {false, 1}, {false, 5}, {true, 5}, {false, 9}, {true, 1}, {true, 0}, {true, 12}}})},
        {"emptied and refilled", Concat({Page(0, 5, true), Page(0, 5, false), Page(3, 8, true), {{false, 7}, {false, 3}}, Page(0, 3, true)})},
    };
    std::vector<std::unique_ptr<engine::GameObject, void (*)(engine::GameObject*)>> objects;
    auto object = [&](int index) {
        // Objects are made on demand and kept over the cases. Asking for index 12 first creates 0
        // to 12, and each index keeps its own object, so an entry under the wrong index is
        // noticed.
        while (static_cast<int>(objects.size()) <= index)
            objects.emplace_back(engine::GameObject::Create("Item"),
                                 [](engine::GameObject* go) { engine::Object::DestroyImmediate(go); });
        return objects[static_cast<std::size_t>(index)].get();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        std::map<int, engine::GameObject*> model;
        for (const Op& op : c.ops) {
            if (op.add) {
                map.set(op.index, object(op.index));
                model[op.index] = object(op.index);
            } else {
                auto it = map.find(op.index);
                ASSERT_NE(it, map.end()) << op.index;
                map.erase(it);
                model.erase(op.index);
            }
            // Compared after every change, not only at the end. Equal sizes are asserted first, so
            // that walking the model beside the map cannot run past its end.
            ASSERT_EQ(map.size(), model.size());
            auto m = model.begin();
            for (const auto& entry : map) {
                ASSERT_EQ(entry.first, m->first);
                EXPECT_EQ(entry.second.Get(), m->second);
                ++m;
            }
            // The cases use indexes 0 to 119, so the probes also ask for gaps and for values
            // beyond both ends.
            for (int probe = -1; probe <= 130; ++probe) ASSERT_EQ(map.count(probe), model.count(probe)) << probe;
        }
    }
}

}  // namespace
