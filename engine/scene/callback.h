#pragma once

#include <functional>
#include <type_traits>

#include "engine/scene/ref.h"

namespace engine {

template <class Signature>
class Callback;

/// A function that carries its owner. Once the owner is gone it tests false, and calling it does nothing, as does
/// calling an empty one. Write `{this, &Menu::OnAnswer}` or `{this, [this](int code) {...}}`.
template <class Result, class... Args>
class Callback<Result(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    /// Without an owner: for functions that capture nothing which can die.
    template <class Function>
        requires(!std::same_as<Function, Callback> && std::is_invocable_r_v<Result, Function&, Args...>)
    Callback(Function function) : function(std::move(function)) {}

    template <class Owner, class Function>
    Callback(Owner* owner, Function function) : owner_(owner) {
        if constexpr (std::is_member_function_pointer_v<Function>) {
            this->function = [owner, function](Args... arguments) {
                return (owner->*function)(std::forward<Args>(arguments)...);
            };
        } else {
            this->function = std::move(function);
        }
    }

    explicit operator bool() const { return function && (owner_ || owner_.id() == 0); }
    const AnyRef& owner() const { return owner_; }

    Result operator()(Args... arguments) const {
        if (!*this) return Result();
        // A copy, because the function may replace this very callback.
        return std::function(function)(std::forward<Args>(arguments)...);
    }

private:
    AnyRef owner_;
    std::function<Result(Args...)> function;
};

using Action = Callback<void()>;

}  // namespace engine
