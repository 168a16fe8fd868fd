#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <utility>

namespace engine {

class Referent;

namespace detail {

/// A counted share of the small record that outlives a Referent and says whether it is still there.
class Life {
public:
    Life() = default;
    Life(const Life& other) : record(other.record) {
        if (record) ++record->shares;
    }
    Life(Life&& other) noexcept : record(std::exchange(other.record, nullptr)) {}
    Life& operator=(Life other) noexcept {
        std::swap(record, other.record);
        return *this;
    }
    ~Life() {
        if (record) Release();
    }

    static Life Begin(Referent& target);
    void End() { record->target = nullptr; }

    Referent* target() const { return record ? record->target : nullptr; }
    std::uint64_t id() const { return record ? record->id : 0; }

private:
    struct Record {
        Referent* target;
        std::uint64_t id;
        std::uint32_t shares;
    };

    void Release();

    Record* record = nullptr;
};

[[noreturn]] void ThrowDeadRef();

}  // namespace detail

/// What a Ref can point at: objects, components, and any plain class that derives from this to own callbacks or
/// routines. Main thread only.
class Referent {
public:
    Referent() : life(detail::Life::Begin(*this)) {}
    Referent(const Referent&) : Referent() {}
    Referent& operator=(const Referent&) { return *this; }
    virtual ~Referent();

    /// Grows in the order of creation.
    std::uint64_t instanceId() const { return life.id(); }

private:
    template <class T>
    friend class Ref;
    friend class World;

    detail::Life life;
};

/// How one object keeps another: a weak handle that tests false once its target is destroyed, and even then keeps its
/// identity as a map key. T may be incomplete, or an interface of a component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : pointer(target) {
        if (auto* referent = dynamic_cast<const Referent*>(target)) life = referent->life;
    }
    template <class Other>
        requires std::convertible_to<Other*, T*>
    Ref(const Ref<Other>& other) : pointer(other.get()), life(other.life) {}

    explicit operator bool() const { return life.target() != nullptr; }
    /// Null when the target is gone. The pointer must not outlive the call that asked for it.
    T* get() const { return *this ? pointer : nullptr; }
    /// Throws when the target is gone.
    T* operator->() const {
        if (!*this) detail::ThrowDeadRef();
        return pointer;
    }
    T& operator*() const { return *operator->(); }

    /// The same target as another class or interface, or nothing.
    template <class Other>
    Ref<Other> As() const {
        return dynamic_cast<Other*>(life.target());
    }

    /// Of the target, living or not; 0 when there never was one.
    std::uint64_t id() const { return life.id(); }

    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* other) const { return get() == other; }
    template <class Other>
    bool operator==(const Ref<Other>& other) const {
        return id() == other.id();
    }
    std::strong_ordering operator<=>(const Ref& other) const { return id() <=> other.id(); }

private:
    template <class Other>
    friend class Ref;

    T* pointer = nullptr;
    detail::Life life;
};

using AnyRef = Ref<Referent>;

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const { return ref.id(); }
};
