#pragma once
#include <memory>

namespace platform {

// Identity and lifetime shared by game objects and components. The token expires when the
// object is really gone (at the end of the frame of its Destroy), which is what Ref<T> and
// owner-bound event listeners test.
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<const int> Token() const { return _token; }

protected:
    // Lets a Transform share the token of its game object.
    explicit Object(std::shared_ptr<const int> token) : _token(std::move(token)) {}
    const std::shared_ptr<const int>& SharedToken() const { return _token; }

private:
    std::shared_ptr<const int> _token = std::make_shared<const int>(0);
};

// The one way to hold another object or component: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _token = target->Token();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _target(other.Get()) {
        if (_target) _token = other.TokenOf();
    }

    explicit operator bool() const { return _target && !_token.expired(); }
    T* Get() const { return _target && !_token.expired() ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    void Reset() {
        _target = nullptr;
        _token.reset();
    }

    // Compared through the conversion to T*, as the pointer it reads as (null once the target is gone):
    // an operator== of its own beside that conversion would make every comparison with a pointer ambiguous.

    const std::weak_ptr<const int>& TokenOf() const { return _token; }

private:
    T* _target = nullptr;
    std::weak_ptr<const int> _token;
};

}  // namespace platform
