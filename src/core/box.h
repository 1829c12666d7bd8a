#pragma once
// Box<T>: an optional T kept on the heap. It reads and writes like std::optional (has_value,
// *, ->, emplace, reset, assignment from a T or std::nullopt) and copies deeply, so every
// copy owns its own T; empty, it costs one pointer, and moving it moves only that pointer.
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace quelm {

template <class T>
class Box {
public:
    using value_type = T;

    Box() noexcept = default;
    Box(std::nullopt_t) noexcept {}
    Box(const T& v) : p_(std::make_unique<T>(v)) {}
    Box(T&& v) : p_(std::make_unique<T>(std::move(v))) {}
    Box(const std::optional<T>& v) : p_(v ? std::make_unique<T>(*v) : nullptr) {}
    Box(std::optional<T>&& v) : p_(v ? std::make_unique<T>(std::move(*v)) : nullptr) {}
    Box(const Box& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    Box(Box&& o) noexcept = default;
    ~Box() = default;

    Box& operator=(const Box& o) {
        if (this == &o) return *this;
        if (!o.p_) p_.reset();
        else if (p_) *p_ = *o.p_;
        else p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Box& operator=(Box&& o) noexcept = default;
    Box& operator=(std::nullopt_t) noexcept {
        p_.reset();
        return *this;
    }
    Box& operator=(const T& v) {
        if (p_) *p_ = v;
        else p_ = std::make_unique<T>(v);
        return *this;
    }
    Box& operator=(T&& v) {
        if (p_) *p_ = std::move(v);
        else p_ = std::make_unique<T>(std::move(v));
        return *this;
    }
    Box& operator=(const std::optional<T>& v) {
        if (v) *this = *v;
        else reset();
        return *this;
    }
    Box& operator=(std::optional<T>&& v) {
        if (v) *this = std::move(*v);
        else reset();
        return *this;
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        p_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *p_;
    }
    void reset() noexcept { p_.reset(); }

    bool has_value() const noexcept { return p_ != nullptr; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    T& operator*() & { return *p_; }
    const T& operator*() const& { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    T& value() & {
        if (!p_) throw std::bad_optional_access();
        return *p_;
    }
    const T& value() const& {
        if (!p_) throw std::bad_optional_access();
        return *p_;
    }
    // The value itself, or nothing: where a caller wants a pointer to an optional record.
    T* get() noexcept { return p_.get(); }
    const T* get() const noexcept { return p_.get(); }

    friend bool operator==(const Box& b, std::nullopt_t) noexcept { return !b.p_; }

private:
    std::unique_ptr<T> p_;
};

}  // namespace quelm
