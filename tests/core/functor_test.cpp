#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/CBFunctor.h"

namespace {

typedef CBFunctor1wRet<unsigned short, int*> Creator;
typedef CBFunctor2wRet<int, int, int> Adder;

int gCreated;
int* createA(unsigned short type) {
    gCreated = type;
    return type == 7 ? &gCreated : nullptr;
}
int* createB(unsigned short) {
    return nullptr;
}
int addFree(int a, int b) {
    return a + b;
}

struct Base {
    virtual ~Base() {}
    virtual int which(unsigned short) { return 1; }
    int plus(int a, int b) { return a + b + bias; }
    int other(unsigned short) { return 3; }
    int bias = 100;
};
struct Derived : Base {
    int which(unsigned short) override { return 2; }
};

TEST(Functor, EmptyAndZeroFilled) {
    Creator a, b;
    EXPECT_TRUE(a == b);
    Creator zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof(zero));
    EXPECT_TRUE(zero == Creator());
    EXPECT_FALSE(makeFunctor((Creator*)0, createA) == Creator());
}

TEST(Functor, CallsFunctionsAndMembers) {
    Creator f = makeFunctor((Creator*)0, createA);
    EXPECT_EQ(f(7), &gCreated);
    EXPECT_EQ(gCreated, 7);
    EXPECT_EQ(f(15), nullptr); // a declining creator passes null through

    Derived d;
    CBFunctor1wRet<unsigned short, int> m =
        makeFunctor((CBFunctor1wRet<unsigned short, int>*)0, d, &Base::which);
    EXPECT_EQ(m(0), 2); // virtual members dispatch on the object
    Adder add = makeFunctor((Adder*)0, addFree);
    EXPECT_EQ(add(2, 3), 5);
    Adder member = makeFunctor((Adder*)0, d, &Base::plus);
    EXPECT_EQ(member(2, 3), 105);
    Adder copy = member;
    EXPECT_EQ(copy(1, 1), 102);
    EXPECT_TRUE(copy == member);
}

TEST(Functor, EqualityAndOrdering) {
    Creator fa = makeFunctor((Creator*)0, createA);
    Creator fb = makeFunctor((Creator*)0, createB);
    Base o1, o2;
    typedef CBFunctor1wRet<unsigned short, int> IntCreator;
    IntCreator m1 = makeFunctor((IntCreator*)0, o1, &Base::other);
    IntCreator m2 = makeFunctor((IntCreator*)0, o2, &Base::other);
    IntCreator m1virt = makeFunctor((IntCreator*)0, o1, &Base::which);

    EXPECT_TRUE(fa == makeFunctor((Creator*)0, createA));
    EXPECT_TRUE(fa != fb);
    EXPECT_EQ(fa < fb, reinterpret_cast<uintptr_t>(&createA) < reinterpret_cast<uintptr_t>(&createB));
    EXPECT_FALSE(fa < fa);

    // Function functors sort before member functors, never the reverse.
    const CBFunctorBase& fbase = fa;
    const CBFunctorBase& mbase = m1;
    EXPECT_TRUE(fbase < mbase);
    EXPECT_FALSE(mbase < fbase);
    EXPECT_FALSE(fbase == mbase);

    // Members on different objects: unequal, ordered by object address.
    EXPECT_TRUE(m1 != m2);
    EXPECT_EQ(m1 < m2, reinterpret_cast<uintptr_t>(&o1) < reinterpret_cast<uintptr_t>(&o2));
    // Same object, different members: unequal, and exactly one is first.
    EXPECT_TRUE(m1 != m1virt);
    EXPECT_NE(m1 < m1virt, m1virt < m1);
}

// The expected order stated as data: a < b, b < a, or neither (equal).
enum Order { A_FIRST, B_FIRST, SAME };

void expectOrder(const CBFunctorBase& a, const CBFunctorBase& b, Order order) {
    EXPECT_EQ(a < b, order == A_FIRST);
    EXPECT_EQ(b < a, order == B_FIRST);
    EXPECT_EQ(a == b, order == SAME);
}

CBFunctorBase functionAt(uintptr_t address) {
    return CBFunctorBase(nullptr, reinterpret_cast<CBFunctorBase::PFunc>(address), nullptr, 0);
}

TEST(Functor, FunctionsAndCalleesOrderAsUnsignedAddresses) {
    // Addresses with the top bit set sort after the others (unsigned, also on 32 bits).
    const uintptr_t high = uintptr_t(1) << (8 * sizeof(void*) - 1);
    const struct {
        uintptr_t a, b;
        Order order;
    } functions[] = {
        {0x1000, 0x2000, A_FIRST}, {0x2000, 0x1000, B_FIRST}, {0x1000, 0x1000, SAME},
        {0x1000, high, A_FIRST},   {high + 1, high, B_FIRST},
    };
    for (const auto& c : functions) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        expectOrder(functionAt(c.a), functionAt(c.b), c.order);
    }
    // Member functors with the same member: the object earlier in memory first,
    // whatever the member bytes.
    Base objects[2];
    const unsigned char low[16] = {0x01}, higher[16] = {0xFF, 0xFF};
    const size_t size = CBFunctorBase::MEM_FUNC_SIZE;
    expectOrder(CBFunctorBase(&objects[0], nullptr, higher, size),
                CBFunctorBase(&objects[1], nullptr, low, size), A_FIRST);
    expectOrder(CBFunctorBase(&objects[1], nullptr, low, size),
                CBFunctorBase(&objects[0], nullptr, low, size), B_FIRST);
}

// Member-function bytes on one object: compared byte by byte as unsigned bytes
// over the whole buffer (16 bytes on x86-64, 8 on 32-bit x86).
struct BytesCase {
    const char* what;
    unsigned char a[16];
    unsigned char b[16];
    Order order;
};

const BytesCase kBytes64[] = {
    {"same bytes", {0x10, 0, 0, 0, 0, 0, 0, 0, 4}, {0x10, 0, 0, 0, 0, 0, 0, 0, 4}, SAME},
    {"first byte decides", {0x01, 0xFF, 0xFF}, {0x02}, A_FIRST},
    {"first differing byte, not the number", {0x02}, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, B_FIRST},
    {"unsigned bytes", {0x7F}, {0x80}, A_FIRST},
    {"the adjustment word counts", {0x40, 0, 0, 0, 0, 0, 0, 0, 8}, {0x40, 0, 0, 0, 0, 0, 0, 0, 0}, B_FIRST},
    {"the last byte counts",
     {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
     A_FIRST},
};

const BytesCase kBytes32[] = {
    {"same bytes", {0x10, 0, 0, 0, 4}, {0x10, 0, 0, 0, 4}, SAME},
    {"first byte decides", {0x01, 0xFF, 0xFF}, {0x02}, A_FIRST},
    {"first differing byte, not the number", {0x02}, {0x01, 0, 0, 0x80}, B_FIRST},
    {"unsigned bytes", {0x7F}, {0x80}, A_FIRST},
    {"the adjustment word counts", {0x40, 0, 0, 0, 8}, {0x40, 0, 0, 0, 0}, B_FIRST},
    {"the last byte counts", {0x40, 0, 0, 0, 0, 0, 0, 1}, {0x40, 0, 0, 0, 0, 0, 0, 2}, A_FIRST},
    // Bytes past the 32-bit buffer are not part of the functor.
    {"nothing past the buffer", {0x40, 0, 0, 0, 0, 0, 0, 0, 9}, {0x40, 0, 0, 0, 0, 0, 0, 0, 1}, SAME},
};

TEST(Functor, MembersOnOneObjectOrderByTheirBytes) {
    Base object;
    const bool wide = sizeof(void*) == 8;
    const BytesCase* cases = wide ? kBytes64 : kBytes32;
    const size_t count =
        wide ? sizeof(kBytes64) / sizeof(kBytes64[0]) : sizeof(kBytes32) / sizeof(kBytes32[0]);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].what);
        const size_t size = CBFunctorBase::MEM_FUNC_SIZE;
        expectOrder(CBFunctorBase(&object, nullptr, cases[i].a, size),
                    CBFunctorBase(&object, nullptr, cases[i].b, size), cases[i].order);
    }
}

struct TwoVirtuals {
    virtual ~TwoVirtuals() {}
    virtual int first(unsigned short) { return 1; }
    virtual int second(unsigned short) { return 2; }
};

TEST(Functor, VirtualMembersOrderByTheirTableSlot) {
    // A virtual member's pointer holds its table offset plus one and a zero
    // adjustment; after the two destructor slots: offsets 16 and 24 on x86-64,
    // 8 and 12 on 32-bit x86.
    const unsigned char first64[16] = {17}, second64[16] = {25};
    const unsigned char first32[8] = {9}, second32[8] = {13};
    TwoVirtuals object;
    typedef CBFunctor1wRet<unsigned short, int> IntCreator;
    IntCreator first = makeFunctor((IntCreator*)0, object, &TwoVirtuals::first);
    IntCreator second = makeFunctor((IntCreator*)0, object, &TwoVirtuals::second);
    const bool wide = sizeof(void*) == 8;
    EXPECT_EQ(std::memcmp(first.getMemFunc(), wide ? first64 : first32, CBFunctorBase::MEM_FUNC_SIZE), 0);
    EXPECT_EQ(std::memcmp(second.getMemFunc(), wide ? second64 : second32, CBFunctorBase::MEM_FUNC_SIZE), 0);
    expectOrder(first, second, A_FIRST);
    EXPECT_EQ(first(0), 1);
    EXPECT_EQ(second(0), 2);
}

TEST(Functor, FunctionNeverEqualsMemberWithSameFirstWord) {
    Base o;
    typedef CBFunctor1wRet<unsigned short, int> IntCreator;
    IntCreator m = makeFunctor((IntCreator*)0, o, &Base::other);
    CBFunctorBase::PFunc firstWord;
    std::memcpy(&firstWord, m.getMemFunc(), sizeof(firstWord));
    CBFunctorBase f(nullptr, firstWord, nullptr, 0);
    EXPECT_FALSE(f == m);
    EXPECT_FALSE(m == f);
}

TEST(Functor, ThunkTakesNoPartInComparison) {
    // The same function under two functor types has two thunks.
    CBFunctorBase a = makeFunctor((Creator*)0, createA);
    CBFunctorBase b = makeFunctor((CBFunctor1wRet<unsigned short, void*>*)0, createA);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b || b < a);
}

TEST(Functor, MemberBufferIsSizedByTheTarget) {
    EXPECT_EQ(static_cast<size_t>(CBFunctorBase::MEM_FUNC_SIZE), sizeof(void*) == 4 ? 8u : 16u);
    // Four machine words on 32-bit x86: callee, two words of function storage, thunk.
    if (sizeof(void*) == 4) {
        EXPECT_EQ(sizeof(Creator), 16u);
    }
}

} // namespace
