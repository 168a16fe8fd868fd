#pragma once

#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/scene/codec.h"
#include "engine/scene/routine.h"

namespace engine {

class Component;

/// What the engine knows of a described class. It serves every look-up by name: content, copying, messages, remote
/// calls, handlers, console commands and scripts. An `instance` is the address of the whole C++ object.
class TypeInfo {
public:
    /// One way of reaching a member.
    struct Accessor {
        virtual ~Accessor() = default;
        virtual Value Get(const void* place) const = 0;
        virtual bool Set(void* place, const Value& value, Reader& reader) const = 0;
        virtual void Copy(const void* from, void* to, const CopyMap& copies) const = 0;
    };

    struct Field {
        std::string name;
        std::ptrdiff_t offset;  // from the instance to the accessor's place
        std::shared_ptr<const Accessor> accessor;
        bool needed = false;  // content must set it, for the class has nothing to show without it

        Value Get(const void* instance) const;
        bool Set(void* instance, const Value& value, Reader& reader) const;
    };

    struct Message {
        /// False, without a call, when an argument does not fit. A routine that the method gives is left in `started`.
        using Call = std::function<bool(void* self, std::span<const Value> arguments, Routine& started)>;

        std::ptrdiff_t offset = 0;
        Call call;
        std::vector<const std::type_info*> parameters;
        bool remote = false;  // peers may call it
    };

    /// By its name without namespaces, or with as many of them as it takes to be unique.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);

    bool IsA(const TypeInfo& base) const;
    /// The needed fields that an instance leaves empty: a null value, an empty text or an empty list.
    std::vector<const Field*> UnsetNeeded(const void* instance) const;
    void* Upcast(void* instance, const TypeInfo& base) const;
    const Field* FindField(std::string_view name) const;
    const Message* FindMessage(std::string_view name) const;

    /// Reads content in the order in which it is written. Null values leave a field as it is.
    bool ReadFields(void* instance, const Table& values, const Ref<Object>& owner) const;
    void CopyFields(const void* from, void* to, const CopyMap& copies) const;

    std::string name;
    std::vector<Field> fields;  // the bases' first
    std::map<std::string, Message, std::less<>> messages;

    std::unique_ptr<Component> (*makeComponent)() = nullptr;
    std::shared_ptr<void> (*makeRecord)(const void* original) = nullptr;  // a copy of `original`, or a new one
    bool hasPhysicsStep = false;
    bool hasUpdate = false;
    bool hasLateUpdate = false;

    // For Type<T> and TypeOf.
    using Maker = const TypeInfo& (*)();
    static bool Register(const std::type_info& type, Maker maker);
    static TypeInfo& Create(const std::type_info& type);
    void Inherit(const TypeInfo& base, std::ptrdiff_t offset);
    void AddField(std::string_view name, std::ptrdiff_t offset, std::shared_ptr<const Accessor> accessor);
    void AddMessage(std::string_view name, Message::Call call, std::initializer_list<const std::type_info*> parameters,
                    bool remote);

private:
    std::map<const TypeInfo*, std::ptrdiff_t> baseOffsets;
};

namespace detail {

template <class T>
inline const bool kRegistered = TypeInfo::Register(typeid(T), &TypeOf<T>);

template <class T>
void RemapIfNeeded(T& value, const CopyMap& copies) {
    if constexpr (HoldsReferences<T>) Codec<T>::Remap(value, copies);
}

template <class Member>
struct MemberAccessor final : TypeInfo::Accessor {
    Value Get(const void* place) const override { return Codec<Member>::Write(*static_cast<const Member*>(place)); }
    bool Set(void* place, const Value& value, Reader& reader) const override {
        return Codec<Member>::Read(value, *static_cast<Member*>(place), reader);
    }
    void Copy(const void* from, void* to, const CopyMap& copies) const override {
        if (from != to) *static_cast<Member*>(to) = *static_cast<const Member*>(from);
        RemapIfNeeded(*static_cast<Member*>(to), copies);
    }
};

template <class T, class Getter, class Setter>
struct PropertyAccessor final : TypeInfo::Accessor {
    using Member = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
    static constexpr bool kWritable = !std::is_null_pointer_v<Setter>;

    PropertyAccessor(Getter getter, Setter setter) : getter(getter), setter(setter) {}

    Member Current(const void* place) const { return std::invoke(getter, *static_cast<T*>(const_cast<void*>(place))); }
    Value Get(const void* place) const override { return ToValue(Current(place)); }
    bool Set(void* place, const Value& value, Reader& reader) const override {
        if constexpr (kWritable) {
            Member member{};
            if (!Codec<Member>::Read(value, member, reader)) return false;
            return std::invoke(setter, *static_cast<T*>(place), std::move(member)), true;
        }
        return reader.Fail(value, "nothing, since it can only be read");
    }
    void Copy(const void* from, void* to, const CopyMap& copies) const override {
        if constexpr (kWritable) {
            Member member = Current(from);
            RemapIfNeeded(member, copies);
            std::invoke(setter, *static_cast<T*>(to), std::move(member));
        }
    }

    Getter getter;
    Setter setter;
};

/// A parameter whose argument is null or missing gets its type's empty value.
template <class T>
bool ReadArgument(std::span<const Value> arguments, std::size_t index, T& out) {
    Reader reader = Reader::ForArguments();
    return index >= arguments.size() || arguments[index].isNull() || Codec<T>::Read(arguments[index], out, reader);
}

template <class Parameter>
using Stored =
    std::conditional_t<std::same_as<Parameter, std::string_view>, std::string, std::remove_cvref_t<Parameter>>;

template <class T, class Method, class... Parameters>
struct Caller {
    bool operator()(void* self, std::span<const Value> arguments, Routine& started) const {
        return Call(*static_cast<T*>(self), arguments, started, 0, Stored<Parameters>{}...);
    }

    bool Call(T& self, [[maybe_unused]] std::span<const Value> arguments, Routine& started,
              [[maybe_unused]] std::size_t index, Stored<Parameters>... values) const {
        if (!(ReadArgument(arguments, index++, values) && ...)) return false;
        if constexpr (std::same_as<decltype((self.*method)(static_cast<Parameters&&>(values)...)), Routine>) {
            started = (self.*method)(static_cast<Parameters&&>(values)...);
        } else {
            (self.*method)(static_cast<Parameters&&>(values)...);
        }
        return true;
    }

    Method method;
};

}  // namespace detail

/// What `static void Describe(engine::Type<T>& type)` fills in. Any use of it makes the class known by name, so a
/// component with nothing to describe still says `type.Base<engine::Component>()`. No virtual bases.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : info(info) {}

    /// Inherits the fields and messages of a described base. Comes first.
    template <class Parent>
    Type& Base() {
        char T::* start = std::bit_cast<char Parent::*>(std::ptrdiff_t{0});
        Info().Inherit(TypeOf<Parent>(), std::bit_cast<std::ptrdiff_t>(start));
        return *this;
    }

    template <class Member, class Owner>
        requires std::is_object_v<Member>
    Type& Field(std::string_view name, Member Owner::* member) {
        static const detail::MemberAccessor<Member> accessor;
        Member T::* own = member;
        Info().AddField(name, std::bit_cast<std::ptrdiff_t>(own), {std::shared_ptr<void>(), &accessor});
        return *this;
    }

    /// Marks the field described last as one that content must set, as the class shows nothing without it (a
    /// widget, a clip list, a texture, a material); the content check reports each component that leaves it empty.
    Type& Needed() {
        Info().fields.back().needed = true;
        return *this;
    }

    /// A field reached through functions; without a setter scripts can read it, and no more. Content and copying call
    /// the setter before Wake, and on templates.
    template <class Getter, class Setter = std::nullptr_t>
    Type& Property(std::string_view name, Getter getter, Setter setter = nullptr) {
        Info().AddField(name, 0, std::make_shared<detail::PropertyAccessor<T, Getter, Setter>>(getter, setter));
        return *this;
    }

    /// A method that can be called by name. One that gives a Routine has it started on the receiver.
    template <class Method>
    Type& Message(std::string_view name, Method method) {
        return Add(name, method, false);
    }

    /// A message that other clients may send too.
    template <class Method>
    Type& Remote(std::string_view name, Method method) {
        return Add(name, method, true);
    }

private:
    template <class Result, class Owner, class... Parameters>
    Type& Add(std::string_view name, Result (Owner::*method)(Parameters...), bool remote) {
        return Add(name, detail::Caller<T, decltype(method), Parameters...>{method}, remote);
    }
    template <class Result, class Owner, class... Parameters>
    Type& Add(std::string_view name, Result (Owner::*method)(Parameters...) const, bool remote) {
        return Add(name, detail::Caller<T, decltype(method), Parameters...>{method}, remote);
    }
    template <class Method, class... Parameters>
    Type& Add(std::string_view name, detail::Caller<T, Method, Parameters...> caller, bool remote) {
        Info().AddMessage(name, caller, {&typeid(Parameters)...}, remote);
        return *this;
    }

    TypeInfo& Info() {
        static_cast<void>(detail::kRegistered<T>);
        return info;
    }

    TypeInfo& info;
};

namespace detail {

/// The type of `&T::Update` when nothing between Component and T declares one.
template <class Pointer>
concept NotOverridden = std::same_as<Pointer, void (Component::*)()>;

template <class T>
const TypeInfo& BuildType() {
    TypeInfo& info = TypeInfo::Create(typeid(T));
    if constexpr (std::derived_from<T, Component>) {
        info.hasPhysicsStep = !requires {
            { &T::PhysicsStep } -> NotOverridden;
        };
        info.hasUpdate = !requires {
            { &T::Update } -> NotOverridden;
        };
        info.hasLateUpdate = !requires {
            { &T::LateUpdate } -> NotOverridden;
        };
        if constexpr (std::is_default_constructible_v<T>) {
            info.makeComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        if constexpr (!std::same_as<T, Component>) Type<T>(info).template Base<Component>();
    } else if constexpr (std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>) {
        info.makeRecord = [](const void* original) -> std::shared_ptr<void> {
            return original ? std::make_shared<T>(*static_cast<const T*>(original)) : std::make_shared<T>();
        };
    }
    if constexpr (Described<T>) {
        Type<T> type(info);
        T::Describe(type);
    }
    return info;
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo& info = detail::BuildType<T>();
    return info;
}

}  // namespace engine

// Codecs load assets by name, and assets are read through their description.
#include "engine/assets/assets.h"
