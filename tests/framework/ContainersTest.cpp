/*
 * Exercises the small containers and the change-detecting setters by reading back their results
 * and, where exposed, their inner storage. The indexed set must keep items and indexes in step
 * through each change, and the slot container must hand out stable integer keys and reuse freed
 * ones. The setters report whether they assigned, each with its own idea of equality. The
 * serializable containers copy themselves into arrays before saving and rebuild from those arrays
 * after loading.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "framework/utility/ArrayBasedKVContainer.h"
#include "framework/utility/IndexedSet.h"
#include "framework/utility/SerializableDictionary.h"
#include "framework/utility/SerializableHashSet.h"
#include "framework/utility/SetPropertyUtility.h"

namespace CV {
namespace {

std::vector<std::string> Items(const IndexedSet<std::string>& set) {
    std::vector<std::string> items;
    for (int i = 0; i < set.Count(); ++i) items.push_back(set[i]);
    return items;
}

// Checks that looking up each stored item leads back to its own place. Comparing the items alone
// would miss a lookup left stale by a move, a sort or a write.
void ExpectConsistent(const IndexedSet<std::string>& set) {
    for (int i = 0; i < set.Count(); ++i) EXPECT_EQ(set.IndexOf(set[i]), i) << set[i];
}

// Each test gets a fresh set with a at 0, b at 1 and c at 2.
class IndexedSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto s : {"a", "b", "c"}) set.Add(s);
    }
    IndexedSet<std::string> set;
};

TEST_F(IndexedSetTest, RemovalMovesTheLastItemIntoTheGap) {
    set.Add("a");  // already there
    EXPECT_TRUE(set.Remove("a"));
    // The second "a" was not stored, so one removal is enough. The last item, c, fills slot 0 and
    // b stays at 1: removal does not shift items, and so does not keep their order.
    EXPECT_EQ(Items(set), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(set.IndexOf("c"), 0);
    EXPECT_EQ(set.IndexOf("a"), -1);
    EXPECT_FALSE(set.Remove("a"));
    ExpectConsistent(set);
}

TEST_F(IndexedSetTest, WritingAnIndexReplacesTheItem) {
    set.Set(1, "d");
    EXPECT_TRUE(set.Contains("d"));
    EXPECT_EQ(set.IndexOf("d"), 1);
    EXPECT_FALSE(set.Contains("b"));
    ExpectConsistent(set);
}

TEST_F(IndexedSetTest, WritingAnItemHeldElsewhereIsRefused) {
    // Writing c to 0 would leave it at both 0 and 2, while the lookup can give one index per item.
    // The refusal must come before any change, which the next two checks confirm.
    EXPECT_THROW(set.Set(0, "c"), std::invalid_argument);
    EXPECT_EQ(Items(set), (std::vector<std::string>{"a", "b", "c"}));
    ExpectConsistent(set);
    set.Set(2, "c");  // its own place: nothing changes
    EXPECT_EQ(Items(set), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(IndexedSetTest, RemoveAllTestsTheItemMovedIntoPlace) {
    set.Add("x");
    set.Add("y");
    // a b c x y: removing a brings y to 0, which is removed too, bringing x.
    set.RemoveAll([](const std::string& s) { return s == "a" || s == "y" || s == "x"; });
    // Once x has been removed from slot 0 as well, c moves there and is kept, so the steps are
    // abcxy, ybcx, xbc, cb.
    EXPECT_EQ(Items(set), (std::vector<std::string>{"c", "b"}));
    ExpectConsistent(set);
}

TEST_F(IndexedSetTest, SortRemapsEveryItem) {
    // The comparison sorts in descending order, so a and c trade places and both of their stored
    // indexes must change.
    set.Sort([](const std::string& l, const std::string& r) { return l > r; });
    EXPECT_EQ(Items(set), (std::vector<std::string>{"c", "b", "a"}));
    ExpectConsistent(set);
}

TEST_F(IndexedSetTest, RefusesOutOfRangeAndInsertion) {
    EXPECT_THROW(set[3], std::out_of_range);
    EXPECT_THROW(set[-1], std::out_of_range);
    EXPECT_THROW(set.RemoveAt(3), std::out_of_range);
    EXPECT_THROW(set.Set(3, "z"), std::out_of_range);
    // A try block is used because the message is checked as well as the type; FAIL reports a call
    // that returns normally.
    try {
        set.Insert(0, "z");
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }
    // Three items from index 1 just fill slots 1 to 3 of four. From index 2 they would need a
    // fifth slot.
    std::array<std::string, 4> out;
    set.CopyTo(out, 1);
    EXPECT_EQ(out[1], "a");
    EXPECT_THROW(set.CopyTo(out, 2), std::out_of_range);
}

using Container = Common::ArrayBasedKVContainer<std::string>;

// Capacity doubles when full, 1 to 2 to 4, and keys already handed out keep their values. Slot 0
// is freed before slot 2, so the next two additions get 2 and then 0.
TEST(ArrayBasedKVContainerTest, GrowsAndReusesTheLastFreedSlot) {
    Container container(1);
    EXPECT_EQ(container.Add("zero"), 0);
    EXPECT_EQ(container.Add("one"), 1);
    EXPECT_EQ(container.list().size(), 2u);
    EXPECT_EQ(container.Add("two"), 2);
    EXPECT_EQ(container.list().size(), 4u);

    EXPECT_EQ(container.Remove(0), "zero");
    EXPECT_EQ(container.Remove(2), "two");
    // A slot freed already must give nothing; entering it in the free list twice could hand one
    // key to two values.
    EXPECT_EQ(container.Remove(2), std::nullopt);
    std::string out = "untouched";
    EXPECT_FALSE(container.TryGetValue(0, out));
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(container.Get(0), nullptr);
    EXPECT_EQ(container.Add("again"), 2);  // most recently freed first
    EXPECT_EQ(container.Add("and again"), 0);
    EXPECT_TRUE(container.TryGetValue(0, out));
    EXPECT_EQ(out, "and again");
    EXPECT_EQ(*container[1], "one");
}

TEST(ArrayBasedKVContainerTest, OutOfRangeAndFreeSlotsGiveNothing) {
    Container container(4);
    container.Add("zero");
    EXPECT_EQ(container.Get(1), nullptr);  // beyond count, within capacity
    EXPECT_EQ(container.Get(-1), nullptr);
    // Replace returns the value it pushed out, so an empty result means that nothing was stored
    // there and nothing was written.
    EXPECT_EQ(container.Replace(1, "x"), std::nullopt);
    EXPECT_EQ(container.Replace(0, "new"), "zero");
    EXPECT_EQ(*container.Get(0), "new");

    // A free slot stays free: replacing it neither stores nor disturbs the next Add.
    container.Remove(0);
    EXPECT_EQ(container.Replace(0, "ghost"), std::nullopt);
    EXPECT_EQ(container.Get(0), nullptr);
    EXPECT_EQ(container.Add("real"), 0);
    EXPECT_EQ(*container.Get(0), "real");
}

TEST(ArrayBasedKVContainerTest, CapacityBelowOneBecomesOneAndClearAllKeepsIt) {
    for (int capacity : {0, -5}) {
        Container container(capacity);
        EXPECT_EQ(container.list().size(), 1u);
        EXPECT_EQ(container.Add("a"), 0);
        EXPECT_EQ(container.Add("b"), 1);
        // Leaves a freed slot behind, so ClearAll has a free list to reset. Checking for -1
        // matters because the later Add would return 0 from a stale list as well.
        container.Remove(0);
        container.ClearAll();
        EXPECT_EQ(container.count(), 0);
        EXPECT_EQ(container.freelist(), -1);
        EXPECT_EQ(container.list().size(), 2u);
        EXPECT_EQ(container.Get(1), nullptr);
        EXPECT_EQ(container.Add("c"), 0);
    }
}

// Has no equality operator, so SetColor has to compare the four fields itself.
struct TestColor {
    float r = 0, g = 0, b = 0, a = 0;
};

TEST(SetPropertyUtilityTest, AssignsOnlyOnChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TestColor color{1, 1, 1, 1};
    EXPECT_FALSE(SetPropertyUtility::SetColor(color, TestColor{1, 1, 1, 1}));
    EXPECT_TRUE(SetPropertyUtility::SetColor(color, TestColor{1, 1, 1, 0.5f}));
    EXPECT_EQ(color.a, 0.5f);
    EXPECT_TRUE(SetPropertyUtility::SetColor(color, TestColor{nan, 1, 1, 1}));
    EXPECT_TRUE(SetPropertyUtility::SetColor(color, TestColor{nan, 1, 1, 1}));  // NaN always changes

    // A change far below the vectors' approximate == still counts.
    engine::Vector2 v2{1, 2};
    // Floats near 2 lie about 0.00000024 apart, so 2.000001f is a different value from 2. The
    // second call returns false, which shows that the exact value was stored.
    EXPECT_TRUE(SetPropertyUtility::SetVector2(v2, engine::Vector2{1, 2.000001f}));
    EXPECT_FALSE(SetPropertyUtility::SetVector2(v2, engine::Vector2{1, 2.000001f}));
    engine::Vector3 v3{1, 2, 3};
    EXPECT_TRUE(UISystem::SetPropertyUtility::SetStruct(v3, engine::Vector3{1, 2, 3.000001f}));
    EXPECT_FALSE(SetPropertyUtility::SetVector3(v3, engine::Vector3{1, 2, 3.000001f}));

    float f = nan;
    // Unlike SetColor above, which treats a NaN channel as a change on each call.
    EXPECT_FALSE(SetPropertyUtility::SetStruct(f, nan));  // two NaN are equal here
    EXPECT_TRUE(SetPropertyUtility::SetStruct(f, 1.0f));
    int i = 3;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(i, 3));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(i, 4));
    EXPECT_EQ(i, 4);
}

TEST(SetPropertyUtilityTest, SetClassComparesByTheValuesOwnEquality) {
    std::shared_ptr<std::string> field;
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, std::shared_ptr<std::string>()));
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, std::make_shared<std::string>("a")));
    // Keeps the old pointer, to show that an equal string in another object does not replace the
    // one held.
    auto before = field;
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, std::make_shared<std::string>("a")));
    EXPECT_EQ(field, before);
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, std::shared_ptr<std::string>()));
    EXPECT_EQ(field, nullptr);

    // Plain has no equality operator, so just the addresses can tell one from two.
    struct Plain {};
    Plain one, two;
    Plain* pointer = &one;
    EXPECT_FALSE(SetPropertyUtility::SetClass(pointer, &one));
    EXPECT_TRUE(SetPropertyUtility::SetClass(pointer, &two));
}

// Serves as the stored form of a value: the map holds plain ints, and the values array holds them
// wrapped.
struct Boxed {
    int data = 0;
};

TEST(SerializableDictionaryTest, MirrorsIntoArraysAndBack) {
    Common::SerializableDictionary<std::string, int, Boxed> dict(
        std::unordered_map<std::string, int>{{"a", 1}, {"b", 2}});
    dict.OnBeforeSerialize();
    ASSERT_TRUE(dict.m_keys && dict.m_values);
    ASSERT_EQ(dict.m_keys->size(), 2u);
    // An unordered map promises no order, so each key is matched with the value at the same index
    // and no sequence is expected.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(dict.at((*dict.m_keys)[i]), (*dict.m_values)[i].data);

    // As the serializer loads it: a later equal key overwrites an earlier one.
    dict.m_keys = std::vector<std::string>{"x", "y", "x"};
    dict.m_values = std::vector<Boxed>{{1}, {2}, {3}};
    dict.OnAfterDeserialize();
    // Loading replaces the map: a and b are gone, and x went from 1 to 3 as the pairs were read in
    // turn. Both arrays are released afterwards.
    EXPECT_EQ(dict.dict(), (std::unordered_map<std::string, int>{{"x", 3}, {"y", 2}}));
    EXPECT_FALSE(dict.m_keys || dict.m_values);
}

TEST(SerializableDictionaryTest, MismatchedOrMissingArraysLeaveTheMap) {
    Common::SerializableDictionary<int, std::string> dict;
    dict[1] = "one";
    // Two keys against one value cannot be paired, so nothing is loaded, not even the pair that
    // would fit. The second call covers a values array that is absent altogether.
    dict.m_keys = std::vector<int>{1, 2};
    dict.m_values = std::vector<std::string>{"uno"};
    dict.OnAfterDeserialize();
    dict.m_values.reset();
    dict.OnAfterDeserialize();
    EXPECT_EQ(dict.dict(), (std::unordered_map<int, std::string>{{1, "one"}}));

    // Copying replaces the content, so key 1 disappears, and the source may be another map type.
    dict.CopyFrom(std::map<int, std::string>{{5, "five"}});
    EXPECT_EQ(dict.dict(), (std::unordered_map<int, std::string>{{5, "five"}}));
}

TEST(SerializableHashSetTest, MirrorsIntoOneArray) {
    Common::SerializableHashSet<int> set;
    set.CopyFrom(std::vector<int>{1, 2, 2});
    set.OnBeforeSerialize();
    ASSERT_TRUE(set.m_keys);
    EXPECT_EQ(set.m_keys->size(), 2u);
    set.m_keys = std::vector<int>{7, 8};
    // Calls through the base class, which does not know the element type, and must still rebuild
    // this set of ints.
    static_cast<Common::SerializableHashSetBase&>(set).OnAfterDeserialize();
    EXPECT_EQ(set.hashSet(), (std::unordered_set<int>{7, 8}));
    EXPECT_FALSE(set.m_keys);
}

}  // namespace
}  // namespace CV
