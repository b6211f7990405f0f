#include <gtest/gtest.h>

#include <cstring>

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
    // Same object: ordered by the member-function bytes.
    bool bytesLess = std::memcmp(m1.getMemFunc(), m1virt.getMemFunc(), CBFunctorBase::MEM_FUNC_SIZE) < 0;
    EXPECT_EQ(m1 < m1virt, bytesLess);
    EXPECT_EQ(m1virt < m1, !bytesLess);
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
