#pragma once

#include <memory>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/codec.h"
#include "engine/scene/guard.h"
#include "engine/scene/handler.h"

namespace engine {

/// A list of listeners that may be edited while it runs: one added meanwhile waits for the next time, one removed is
/// not called any more. As a described field it takes one Handler or a list of them from content.
template <class... Args>
class Signal {
public:
    template <class Owner, class Function>
    void Add(Owner* owner, Function function) {
        Add(Listener(owner, std::move(function)));
    }
    void Add(Callback<void(Args...)> listener) {
        std::erase_if(listeners, [](const auto& other) { return !*other; });
        listeners.push_back(std::make_shared<Listener>(std::move(listener)));
    }

    /// Replaces what this owner has added before.
    template <class Owner, class Function>
    void Set(Owner* owner, Function function) {
        Remove(owner);
        Add(owner, std::move(function));
    }

    void Remove(const Referent* owner) {
        std::erase_if(listeners, [&](const auto& listener) { return listener->owner() == owner; });
    }
    void Clear() {
        listeners.clear();
        handlers.clear();
    }
    bool empty() const { return listeners.empty() && handlers.empty(); }

    void operator()(Args... arguments) const {
        std::vector<std::weak_ptr<Listener>> waiting(listeners.begin(), listeners.end());
        if (!handlers.empty()) Handler::CallAll(handlers, {ToValue(arguments)...});
        for (const auto& entry : waiting) {
            if (auto listener = entry.lock()) Guard("a listener", [&] { (*listener)(arguments...); });
        }
    }

private:
    friend struct Codec<Signal>;
    using Listener = Callback<void(Args...)>;

    std::vector<std::shared_ptr<Listener>> listeners;
    std::vector<Handler> handlers;
};

template <class... Args>
struct Codec<Signal<Args...>> {
    static bool Read(const Value& value, Signal<Args...>& signal, Reader& reader) {
        return Handler::ReadAll(value, signal.handlers, reader);
    }
    static Value Write(const Signal<Args...>&) { return {}; }
    static void Remap(Signal<Args...>& signal, const CopyMap& copies) {
        signal.listeners.clear();
        for (Handler& handler : signal.handlers) handler.Remap(copies);
    }
};

}  // namespace engine
