// Member-function delegates: a small copyable value holding either an object
// and one of its member functions, or a plain function, plus the typed
// call-through that knows how to invoke it. Registries keep them in tables;
// an empty delegate marks a free slot.
//
// The function word is 16 bytes because a member-function pointer on this
// platform is two words (function and this-adjustment); a delegate is 32 bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

class CBFunctor {
public:
    static constexpr size_t kFunctionWordSize = 16;
    using PlainFunction = void (*)();

    // The empty delegate: object and function word zero.
    CBFunctor() = default;

    // With an object, copies `size` bytes of the member-function pointer at
    // `method` into the function word and zero-fills the rest; without one,
    // stores the plain function.
    CBFunctor(const void* object, PlainFunction function, const void* method, size_t size) : object_(object) {
        if (object) {
            if (size > kFunctionWordSize) size = kFunctionWordSize;
            std::memcpy(word_, method, size);
        } else {
            std::memcpy(word_, &function, sizeof function);
        }
    }

    const void* getObject() const { return object_; }
    const void* getMethod() const { return word_; }
    PlainFunction getFunction() const {
        PlainFunction f;
        std::memcpy(&f, word_, sizeof f);
        return f;
    }
    bool isEmpty() const { return *this == CBFunctor(); }

    // Same object (or both without one) and the same function word; a bound
    // delegate never equals an unbound one. The call-through is not compared.
    bool operator==(const CBFunctor& o) const {
        if ((object_ != nullptr) != (o.object_ != nullptr)) return false;
        if (object_ && object_ != o.object_) return false;
        return std::memcmp(word_, o.word_, kFunctionWordSize) == 0;
    }
    bool operator!=(const CBFunctor& o) const { return !(*this == o); }

private:
    const void* object_ = nullptr;
    unsigned char word_[kFunctionWordSize] = {};
};

template <class P1, class RT>
class CBFunctor1wRet : public CBFunctor {
public:
    using Thunk = RT (*)(const CBFunctor&, P1);

    CBFunctor1wRet() = default;
    CBFunctor1wRet(Thunk thunk, const void* object, PlainFunction function, const void* method, size_t size)
        : CBFunctor(object, function, method, size), thunk_(thunk) {}

    RT operator()(P1 p1) const { return thunk_(*this, p1); }

private:
    Thunk thunk_ = nullptr;
};

template <class P1, class P2, class RT>
class CBFunctor2wRet : public CBFunctor {
public:
    using Thunk = RT (*)(const CBFunctor&, P1, P2);

    CBFunctor2wRet() = default;
    CBFunctor2wRet(Thunk thunk, const void* object, PlainFunction function, const void* method, size_t size)
        : CBFunctor(object, function, method, size), thunk_(thunk) {}

    RT operator()(P1 p1, P2 p2) const { return thunk_(*this, p1, p2); }

private:
    Thunk thunk_ = nullptr;
};

namespace cbfunctor_detail {

// Placeholder for a delegate type argument taken from the bound function.
struct FromTarget {};
template <class Given, class Target>
struct PickT {
    using type = Given;
};
template <class Target>
struct PickT<FromTarget, Target> {
    using type = Target;
};

// Calls a member function through a pointer held by value. GCC's array-bounds
// check sees the virtual-call branch of a member pointer read a vtable word
// from small objects that have none (and call it uninitialised); that branch
// is never taken for them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <class C, class M, class... Args>
decltype(auto) callMember(C* obj, M m, Args&&... args) {
    return (obj->*m)(std::forward<Args>(args)...);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

template <class M>
M loadMethod(const CBFunctor& f) {
    M m;
    std::memcpy(&m, f.getMethod(), sizeof m);
    return m;
}

template <class F>
CBFunctor::PlainFunction toPlain(F f) {
    return reinterpret_cast<CBFunctor::PlainFunction>(f);
}

template <class F>
F fromPlain(const CBFunctor& d) {
    return reinterpret_cast<F>(d.getFunction());
}

}  // namespace cbfunctor_detail

// A two-argument delegate bound to `object` and its member function. The
// delegate's types default to the member's; giving them explicitly lets a
// member taking a byte serve a delegate whose second argument is wider.
template <class P1 = cbfunctor_detail::FromTarget, class P2 = cbfunctor_detail::FromTarget,
          class RT = cbfunctor_detail::FromTarget, class C, class MRT, class MP1, class MP2>
auto makeCBFunctor2wRet(C* object, MRT (C::*method)(MP1, MP2))
    -> CBFunctor2wRet<typename cbfunctor_detail::PickT<P1, MP1>::type,
                      typename cbfunctor_detail::PickT<P2, MP2>::type,
                      typename cbfunctor_detail::PickT<RT, MRT>::type> {
    using A1 = typename cbfunctor_detail::PickT<P1, MP1>::type;
    using A2 = typename cbfunctor_detail::PickT<P2, MP2>::type;
    using R = typename cbfunctor_detail::PickT<RT, MRT>::type;
    using M = MRT (C::*)(MP1, MP2);
    auto thunk = [](const CBFunctor& d, A1 a1, A2 a2) -> R {
        C* obj = static_cast<C*>(const_cast<void*>(d.getObject()));
        M m = cbfunctor_detail::loadMethod<M>(d);
        return static_cast<R>(
            cbfunctor_detail::callMember(obj, m, static_cast<MP1>(a1), static_cast<MP2>(a2)));
    };
    return CBFunctor2wRet<A1, A2, R>(thunk, object, nullptr, &method, sizeof method);
}

// A two-argument delegate calling a plain function.
template <class P1 = cbfunctor_detail::FromTarget, class P2 = cbfunctor_detail::FromTarget,
          class RT = cbfunctor_detail::FromTarget, class FRT, class FP1, class FP2>
auto makeCBFunctor2wRet(FRT (*function)(FP1, FP2))
    -> CBFunctor2wRet<typename cbfunctor_detail::PickT<P1, FP1>::type,
                      typename cbfunctor_detail::PickT<P2, FP2>::type,
                      typename cbfunctor_detail::PickT<RT, FRT>::type> {
    using A1 = typename cbfunctor_detail::PickT<P1, FP1>::type;
    using A2 = typename cbfunctor_detail::PickT<P2, FP2>::type;
    using R = typename cbfunctor_detail::PickT<RT, FRT>::type;
    using F = FRT (*)(FP1, FP2);
    auto thunk = [](const CBFunctor& d, A1 a1, A2 a2) -> R {
        F f = cbfunctor_detail::fromPlain<F>(d);
        return static_cast<R>(f(static_cast<FP1>(a1), static_cast<FP2>(a2)));
    };
    return CBFunctor2wRet<A1, A2, R>(thunk, nullptr, cbfunctor_detail::toPlain(function), nullptr, 0);
}

// One-argument forms of the same.
template <class P1 = cbfunctor_detail::FromTarget, class RT = cbfunctor_detail::FromTarget, class C,
          class MRT, class MP1>
auto makeCBFunctor1wRet(C* object, MRT (C::*method)(MP1))
    -> CBFunctor1wRet<typename cbfunctor_detail::PickT<P1, MP1>::type,
                      typename cbfunctor_detail::PickT<RT, MRT>::type> {
    using A1 = typename cbfunctor_detail::PickT<P1, MP1>::type;
    using R = typename cbfunctor_detail::PickT<RT, MRT>::type;
    using M = MRT (C::*)(MP1);
    auto thunk = [](const CBFunctor& d, A1 a1) -> R {
        C* obj = static_cast<C*>(const_cast<void*>(d.getObject()));
        M m = cbfunctor_detail::loadMethod<M>(d);
        return static_cast<R>(cbfunctor_detail::callMember(obj, m, static_cast<MP1>(a1)));
    };
    return CBFunctor1wRet<A1, R>(thunk, object, nullptr, &method, sizeof method);
}

template <class P1 = cbfunctor_detail::FromTarget, class RT = cbfunctor_detail::FromTarget, class FRT,
          class FP1>
auto makeCBFunctor1wRet(FRT (*function)(FP1))
    -> CBFunctor1wRet<typename cbfunctor_detail::PickT<P1, FP1>::type,
                      typename cbfunctor_detail::PickT<RT, FRT>::type> {
    using A1 = typename cbfunctor_detail::PickT<P1, FP1>::type;
    using R = typename cbfunctor_detail::PickT<RT, FRT>::type;
    using F = FRT (*)(FP1);
    auto thunk = [](const CBFunctor& d, A1 a1) -> R {
        F f = cbfunctor_detail::fromPlain<F>(d);
        return static_cast<R>(f(static_cast<FP1>(a1)));
    };
    return CBFunctor1wRet<A1, R>(thunk, nullptr, cbfunctor_detail::toPlain(function), nullptr, 0);
}
