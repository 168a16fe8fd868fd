#pragma once

#include <functional>
#include <utility>

namespace engine {

/// Keeps a listener registered for as long as it lives.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel(std::exchange(other.cancel, nullptr)) {}
    Subscription& operator=(Subscription other) noexcept {
        std::swap(cancel, other.cancel);
        return *this;
    }
    ~Subscription() {
        if (cancel) cancel();
    }

private:
    std::function<void()> cancel;
};

}  // namespace engine
