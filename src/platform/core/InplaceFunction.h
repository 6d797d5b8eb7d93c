/*
 * Holds one callable of any fitting type in a byte buffer and reaches it through two function
 * pointers made when its type was still known: one calls it, the other moves or destroys it. Both
 * pointers are set together or null together, and null means empty. Ownership moves but is never
 * copied.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace octo {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

// A callable kept inside the object, never on the heap: tweens and delayed calls are made every turn,
// and their callbacks must not allocate. A callable too large for it does not compile.
template <class Result, class... Args, std::size_t Capacity>
class InplaceFunction<Result(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Leaving out InplaceFunction itself keeps moves on the move constructor instead of wrapping
    // one wrapper inside another.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                                std::is_invocable_r_v<Result, std::decay_t<F>&, Args...>>>
    InplaceFunction(F&& f) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity, "the callback captures too much to be kept in place");
        static_assert(alignof(Stored) <= alignof(std::max_align_t));
        new (storage_) Stored(std::forward<F>(f));
        invoke_ = [](void* self, Args... args) -> Result {
            return (*static_cast<Stored*>(self))(std::forward<Args>(args)...);
        };
        // With a null target it only destroys; otherwise it moves the callable across first, then
        // destroys what is left.
        manage_ = [](void* self, void* into) {
            if (into != nullptr) {
                new (into) Stored(std::move(*static_cast<Stored*>(self)));
            }
            static_cast<Stored*>(self)->~Stored();
        };
    }

    InplaceFunction(InplaceFunction&& other) noexcept { TakeFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        // Without this test, a self-move would destroy the callable before taking it.
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    // Must not be called while empty, since invoke_ is null then; test with operator bool first.
    Result operator()(Args... args) { return invoke_(storage_, std::forward<Args>(args)...); }

private:
    void Reset() {
        if (manage_ != nullptr) {
            manage_(storage_, nullptr);
        }
        invoke_ = nullptr;
        manage_ = nullptr;
    }
    // The callable is built straight over storage_, so this object must be empty beforehand.
    void TakeFrom(InplaceFunction& other) {
        if (other.manage_ != nullptr) {
            other.manage_(other.storage_, storage_);
        }
        // Emptying the source stops its destructor from destroying the callable a second time.
        invoke_ = std::exchange(other.invoke_, nullptr);
        manage_ = std::exchange(other.manage_, nullptr);
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    Result (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void*, void*) = nullptr;
};

}  // namespace octo
