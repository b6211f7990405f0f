#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ArrayList.h"
#include "base/LinkedList.h"

namespace {

template <class T> std::vector<T> items(ArrayList<T>& list) {
    std::vector<T> out;
    for (uint16_t i = 0; i < list.getCount(); ++i)
        out.push_back(list.get(i));
    return out;
}

template <class T> std::vector<T> items(const LinkedList<T>& list) {
    std::vector<T> out;
    for (auto it = list.begin(); !it.isEnd(); it.next())
        out.push_back(it.value());
    return out;
}

int compareInts(const void* a, const void* b) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

struct Record {
    uint16_t id;
    uint8_t pad[6];
};

int compareRecords(const void* a, const void* b) {
    return static_cast<const Record*>(a)->id - static_cast<const Record*>(b)->id;
}

TEST(ArrayList, GrowsByFourFromNothing) {
    ArrayList<int> list(0);
    EXPECT_EQ(list.getCapacity(), 0);
    list.add(10);
    EXPECT_EQ(list.getCapacity(), 4);
    for (int v = 11; v <= 14; ++v)
        list.add(v);
    EXPECT_EQ(list.getCapacity(), 8);
    EXPECT_EQ(items(list), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(list.elementAt(4), 14);
}

TEST(ArrayList, HoldsUpToTheU16LimitThenRefuses) {
    ArrayList<uint8_t> list(0);
    for (uint32_t i = 0; i < 70000; ++i)
        list.add(static_cast<uint8_t>(i));
    EXPECT_EQ(list.getCount(), 65532);
    EXPECT_EQ(list.get(65531), static_cast<uint8_t>(65531));
}

TEST(ArrayList, RemoveAtKeepsOrderAndIgnoresBadIndex) {
    ArrayList<int> list(4);
    for (int v : {1, 2, 3, 4, 5})
        list.add(v);
    list.removeAt(5);
    list.removeAt(200);
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3, 4, 5}));
    list.removeAt(1);
    EXPECT_EQ(items(list), (std::vector<int>{1, 3, 4, 5}));
    list.removeAt(3);
    EXPECT_EQ(items(list), (std::vector<int>{1, 3, 4}));

    ArrayList<int> one(0);
    one.add(7);
    one.removeAt(0);
    EXPECT_EQ(one.getCount(), 0);
    EXPECT_EQ(one.getCapacity(), 4);
}

TEST(ArrayList, SortsElementsOfTheirOwnSize) {
    ArrayList<int> empty(0);
    empty.sort(compareInts);
    EXPECT_EQ(empty.getCount(), 0);

    ArrayList<Record> records(0);
    for (uint16_t id : {5, 1, 4, 2, 3}) {
        Record r{};
        r.id = id;
        r.pad[0] = static_cast<uint8_t>(id * 10);
        records.add(r);
    }
    records.sort(compareRecords);
    for (uint16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(records.get(i).id, i + 1);
        EXPECT_EQ(records.get(i).pad[0], (i + 1) * 10); // whole records moved, not just keys
    }
}

TEST(ArrayList, ContainsAndUniqueAppend) {
    ArrayList<unsigned char> list(0);
    EXPECT_FALSE(list.contains(0, 0, 65535));
    list.append(7, true);
    list.append(7, true);
    EXPECT_EQ(items(list), (std::vector<unsigned char>{7}));
    list.append(7, false);
    EXPECT_EQ(items(list), (std::vector<unsigned char>{7, 7}));
    for (unsigned char v : {1, 2, 3})
        list.add(v);
    struct {
        unsigned char value;
        uint16_t first, last;
        bool expected;
    } cases[] = {
        {3, 3, 1, false},                                     // first beyond last
        {3, 0, 100, true},                                    // last clipped to the count
        {7, 2, 4, false},  {1, 2, 2, true}, {3, 5, 9, false}, // first at the count
    };
    for (auto& c : cases)
        EXPECT_EQ(list.contains(c.value, c.first, c.last), c.expected) << int(c.value) << " " << c.first;
}

TEST(ArrayListIterator, WalksEveryElement) {
    ArrayList<int> list(0);
    for (int v : {4, 5, 6})
        list.add(v);
    ArrayListIterator<int> it(&list, 1);
    std::vector<int> seen;
    for (; !it.isDone(); it.next())
        seen.push_back(it.currentItem());
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
    it.first();
    EXPECT_EQ(it.getIndex(), 0);
    EXPECT_EQ(it.currentItem(), 4);
}

TEST(LinkedList, FindRemoveAndFoundFlag) {
    LinkedList<int> list;
    EXPECT_TRUE(list.find(3) == list.end());
    EXPECT_FALSE(list.wasFound());
    for (int v : {1, 2, 3, 2})
        list.pushBack(v);
    list.find(2);
    EXPECT_TRUE(list.wasFound());
    list.find(9);
    EXPECT_FALSE(list.wasFound());
    list.remove(9);
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3, 2}));
    list.remove(2); // only the first equal element goes
    EXPECT_EQ(items(list), (std::vector<int>{1, 3, 2}));
    list.remove(1);
    EXPECT_EQ(items(list), (std::vector<int>{3, 2}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.findPrev(3) == list.beforeBegin());
}

TEST(LinkedList, AtGrowsWithDefaults) {
    LinkedList<int> list;
    list.at(0) = 5;
    EXPECT_EQ(items(list), (std::vector<int>{5}));
    list.pushBack(6);
    list.at(4) = 9;
    EXPECT_EQ(items(list), (std::vector<int>{5, 6, 0, 0, 9}));
    EXPECT_EQ(list.at(1), 6);
}

TEST(LinkedList, InsertAtEndsAndReturnsFirstEqual) {
    LinkedList<int> list;
    list.insert(2, list.end());
    list.insert(1, list.beforeBegin());
    list.insert(3, list.end());
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3}));
    auto middle = list.find(2);
    auto at = list.insert(1, middle); // an equal value stands earlier
    EXPECT_TRUE(at == list.begin());
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 1, 3}));
    list.pushFront(0);
    EXPECT_EQ(items(list).front(), 0);
}

TEST(LinkedList, AssignmentCopiesInOrder) {
    LinkedList<std::string> three, five;
    for (const char* s : {"a", "b", "c"})
        three.pushBack(s);
    for (const char* s : {"v", "w", "x", "y", "z"})
        five.pushBack(s);
    five = three;
    EXPECT_EQ(items(five), (std::vector<std::string>{"a", "b", "c"}));
    five = five;
    EXPECT_EQ(items(five), (std::vector<std::string>{"a", "b", "c"}));
    LinkedList<std::string> copy(five);
    five.clear();
    EXPECT_TRUE(five.isEmpty());
    EXPECT_EQ(items(copy), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(LinkedList, EndDereferencesToDefault) {
    LinkedList<int*> pointers;
    EXPECT_EQ(pointers.end().value(), nullptr);
    LinkedList<uint32_t> numbers;
    numbers.pushBack(4);
    auto it = numbers.begin();
    it.advance(10);
    EXPECT_TRUE(it.isEnd());
    EXPECT_EQ(it.value(), 0u);
    ++it; // stays at the end
    EXPECT_TRUE(it == numbers.end());
}

} // namespace
