/*
 * Exercises the object pool, the list pool built for vectors, and the singleton base. The pool
 * tests follow one path: Get hands out an element, Release puts it back, and the next Get must
 * return that same address. Misuse is judged by the captured error log as well as by the pool's
 * counts. The singleton test walks a full life, from no instance through creation and teardown to
 * a second creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "framework/utility/ListPool.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/Singleton.h"

namespace CV {
namespace {

const char* const kDoubleRelease = "Internal error. Trying to destroy object that is already released to pool.";

struct Element {
    int uses = 0;
};

TEST(ObjectPoolTest, ReusesReleasedElementsAndCounts) {
    int gets = 0;
    int releases = 0;
    // The get action runs for a fresh element as well as a reused one: the two Get calls below
    // leave gets at 2 and uses at 2 on the one element.
    ObjectPool<Element> pool([&](Element& e) { ++gets, ++e.uses; }, [&](Element&) { ++releases; });
    Element& first = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    pool.Release(first);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.countInActive(), 1);
    EXPECT_EQ(&pool.Get(), &first);
    EXPECT_EQ(first.uses, 2);
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(gets, 2);
    EXPECT_EQ(releases, 1);
}

// Releasing twice must not put an element on the stack twice, whether it is on top or
// buried under others: two later users would share it.
TEST(ObjectPoolTest, RefusesSecondReleaseAnywhereInTheStack) {
    struct Case {
        const char* name;
        bool buried;
    };
    for (Case c : {Case{"on top", false}, Case{"buried", true}}) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture capture;
        int releases = 0;
        ObjectPool<Element> pool(4, {}, [&](Element&) { ++releases; });
        Element& a = pool.Get();
        Element& b = pool.Get();
        pool.Release(a);
        if (c.buried) pool.Release(b);
        pool.Release(a);
        // The repeated release is logged but neither stacked nor passed to the release action: the
        // counts stay 2 and 2 when b lies on top of a, else 1 and 1.
        EXPECT_EQ(capture.Texts(engine::LogType::Error), std::vector<std::string>{kDoubleRelease});
        EXPECT_EQ(pool.countInActive(), c.buried ? 2 : 1);
        EXPECT_EQ(releases, c.buried ? 2 : 1);
        Element& x = pool.Get();
        Element& y = pool.Get();
        EXPECT_NE(&x, &y);
    }
}

TEST(ObjectPoolTest, RefusesElementsItDidNotCreate) {
    testing_support::LogCapture capture;
    ObjectPool<Element> pool;
    Element stranger;
    pool.Release(stranger);
    EXPECT_EQ(pool.countInActive(), 0);
    EXPECT_EQ(capture.Texts(engine::LogType::Error).size(), 1u);
    EXPECT_NE(&pool.Get(), &stranger);
}

TEST(ListPoolTest, ReleaseEmptiesTheListAndKeepsItsCapacity) {
    auto& list = ListPool<int>::Get();
    list.assign({1, 2, 3, 4, 5});
    auto capacity = list.capacity();
    ListPool<int>::Release(list);
    auto& again = ListPool<int>::Get();
    EXPECT_EQ(&again, &list);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.capacity(), capacity);
    ListPool<int>::Release(again);
}

class Counted : public Common::Singleton<Counted> {
public:
    // Static, because the counts have to span two instances: the first is given up before the
    // second is made.
    static inline int s_Initialized = 0;
    static inline int s_Cleared = 0;
    void Initialize() override {
        ++s_Initialized;
        // The instance is stored before it initialises, so this finds it.
        m_SawItself = &Instance() == this;
    }
    void Clear() override { ++s_Cleared; }
    bool m_SawItself = false;
};

TEST(SingletonTest, InitialisesOnceAndRebuildsAfterUnInitialize) {
    Counted::s_Initialized = Counted::s_Cleared = 0;  // counts of an earlier repeat
    Counted::UnInitialize();  // does nothing without an instance
    EXPECT_EQ(Counted::s_Cleared, 0);
    EXPECT_FALSE(Counted::initialized());

    Counted& first = Counted::Instance();
    EXPECT_EQ(&Counted::Instance(), &first);
    EXPECT_EQ(Counted::s_Initialized, 1);
    EXPECT_TRUE(first.m_SawItself);
    EXPECT_TRUE(Counted::initialized());

    Counted::UnInitialize();
    EXPECT_FALSE(Counted::initialized());
    EXPECT_EQ(Counted::s_Cleared, 1);
    Counted::Instance();
    EXPECT_EQ(Counted::s_Initialized, 2);
    // Leaves no instance behind for whatever runs next in this process.
    Counted::UnInitialize();
}

}  // namespace
}  // namespace CV
