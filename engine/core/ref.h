#pragma once
// Ref<T>: a handle to an object or component that turns null once its target is destroyed
// (at the end of the frame in which Destroy was called). Keep Refs, never raw pointers,
// across frames.
#include <cstddef>
#include <memory>

namespace dusk {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(U* target) {
        if (target) {
            raw_ = target;
            token_ = target->weak_from_this();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : raw_(other.get()), token_(other.token()) {
        if (!raw_) token_.reset();
    }

    T* get() const { return token_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { raw_ = nullptr; token_.reset(); }

    const std::weak_ptr<const void>& token() const { return token_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* raw_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace dusk
