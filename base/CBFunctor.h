// Callback functors: a free or static function, or an object with one of its
// member functions, behind one call signature. Plain values: copied into fixed
// tables, compared for equality and order (the call thunk takes no part), and
// empty when zero-filled.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class CBFunctorBase {
public:
    typedef void (*PFunc)();
    class DummyInit {};
    typedef void (DummyInit::*PMemFunc)();
    // Large enough for a member-function pointer of this target (8 bytes on
    // 32-bit x86, 16 on x86-64); unused bytes stay zero so comparisons are exact.
    enum { MEM_FUNC_SIZE = sizeof(PMemFunc) };

    CBFunctorBase() : callee(nullptr) { std::memset(memFunc, 0, sizeof(memFunc)); }
    CBFunctorBase(const void* object, PFunc function, const void* memberFunction, size_t size)
        : callee(nullptr) {
        std::memset(memFunc, 0, sizeof(memFunc));
        callee = const_cast<void*>(object);
        if (callee) {
            std::memcpy(memFunc, memberFunction, size < sizeof(memFunc) ? size : sizeof(memFunc));
        } else {
            func = function;
        }
    }

    void* getCallee() const { return callee; }
    PFunc getFunc() const { return func; }
    const unsigned char* getMemFunc() const { return memFunc; }

private:
    void* callee;
    union {
        PFunc func;
        unsigned char memFunc[MEM_FUNC_SIZE];
    };
};

inline bool operator==(const CBFunctorBase& a, const CBFunctorBase& b) {
    if (!a.getCallee())
        return !b.getCallee() && a.getFunc() == b.getFunc();
    return b.getCallee() && a.getCallee() == b.getCallee() &&
           std::memcmp(a.getMemFunc(), b.getMemFunc(), CBFunctorBase::MEM_FUNC_SIZE) == 0;
}

inline bool operator!=(const CBFunctorBase& a, const CBFunctorBase& b) {
    return !(a == b);
}

inline bool operator<(const CBFunctorBase& a, const CBFunctorBase& b) {
    if (!a.getCallee()) {
        if (b.getCallee())
            return true;
        return reinterpret_cast<uintptr_t>(a.getFunc()) < reinterpret_cast<uintptr_t>(b.getFunc());
    }
    if (!b.getCallee())
        return false;
    if (a.getCallee() != b.getCallee())
        return reinterpret_cast<uintptr_t>(a.getCallee()) < reinterpret_cast<uintptr_t>(b.getCallee());
    return std::memcmp(a.getMemFunc(), b.getMemFunc(), CBFunctorBase::MEM_FUNC_SIZE) < 0;
}

template <class P1, class RT> class CBFunctor1wRet : public CBFunctorBase {
public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1);
    CBFunctor1wRet() : thunk(nullptr) {}
    CBFunctor1wRet(Thunk t, const void* object, PFunc function, const void* memberFunction, size_t size)
        : CBFunctorBase(object, function, memberFunction, size), thunk(t) {}
    RT operator()(P1 p1) const { return thunk(*this, p1); }

private:
    Thunk thunk;
};

template <class P1, class P2, class RT> class CBFunctor2wRet : public CBFunctorBase {
public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1, P2);
    CBFunctor2wRet() : thunk(nullptr) {}
    CBFunctor2wRet(Thunk t, const void* object, PFunc function, const void* memberFunction, size_t size)
        : CBFunctorBase(object, function, memberFunction, size), thunk(t) {}
    RT operator()(P1 p1, P2 p2) const { return thunk(*this, p1, p2); }

private:
    Thunk thunk;
};

namespace cbfunctor_detail {
template <class P1, class RT, class Func> struct FunctionThunk1 {
    static RT call(const CBFunctorBase& f, P1 p1) { return reinterpret_cast<Func>(f.getFunc())(p1); }
};
template <class P1, class RT, class Callee, class MemFunc> struct MemberThunk1 {
    static RT call(const CBFunctorBase& f, P1 p1) {
        MemFunc member;
        std::memcpy(&member, f.getMemFunc(), sizeof(member));
        return (static_cast<Callee*>(f.getCallee())->*member)(p1);
    }
};
template <class P1, class P2, class RT, class Func> struct FunctionThunk2 {
    static RT call(const CBFunctorBase& f, P1 p1, P2 p2) {
        return reinterpret_cast<Func>(f.getFunc())(p1, p2);
    }
};
template <class P1, class P2, class RT, class Callee, class MemFunc> struct MemberThunk2 {
    static RT call(const CBFunctorBase& f, P1 p1, P2 p2) {
        MemFunc member;
        std::memcpy(&member, f.getMemFunc(), sizeof(member));
        return (static_cast<Callee*>(f.getCallee())->*member)(p1, p2);
    }
};
} // namespace cbfunctor_detail

// makeFunctor((CBFunctor1wRet<A, R>*)0, function) or (..., object, &Class::member).
template <class P1, class RT, class TRT, class TP1>
CBFunctor1wRet<P1, RT> makeFunctor(CBFunctor1wRet<P1, RT>*, TRT (*function)(TP1)) {
    typedef TRT (*Func)(TP1);
    return CBFunctor1wRet<P1, RT>(&cbfunctor_detail::FunctionThunk1<P1, RT, Func>::call, nullptr,
                                  reinterpret_cast<CBFunctorBase::PFunc>(function), nullptr, 0);
}

template <class P1, class RT, class Callee, class TRT, class CallType, class TP1>
CBFunctor1wRet<P1, RT> makeFunctor(CBFunctor1wRet<P1, RT>*, Callee& object, TRT (CallType::*member)(TP1)) {
    typedef TRT (CallType::*MemFunc)(TP1);
    return CBFunctor1wRet<P1, RT>(&cbfunctor_detail::MemberThunk1<P1, RT, Callee, MemFunc>::call, &object,
                                  nullptr, &member, sizeof(member));
}

template <class P1, class P2, class RT, class TRT, class TP1, class TP2>
CBFunctor2wRet<P1, P2, RT> makeFunctor(CBFunctor2wRet<P1, P2, RT>*, TRT (*function)(TP1, TP2)) {
    typedef TRT (*Func)(TP1, TP2);
    return CBFunctor2wRet<P1, P2, RT>(&cbfunctor_detail::FunctionThunk2<P1, P2, RT, Func>::call, nullptr,
                                      reinterpret_cast<CBFunctorBase::PFunc>(function), nullptr, 0);
}

template <class P1, class P2, class RT, class Callee, class TRT, class CallType, class TP1, class TP2>
CBFunctor2wRet<P1, P2, RT> makeFunctor(CBFunctor2wRet<P1, P2, RT>*, Callee& object,
                                       TRT (CallType::*member)(TP1, TP2)) {
    typedef TRT (CallType::*MemFunc)(TP1, TP2);
    return CBFunctor2wRet<P1, P2, RT>(&cbfunctor_detail::MemberThunk2<P1, P2, RT, Callee, MemFunc>::call,
                                      &object, nullptr, &member, sizeof(member));
}
