#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/ref.h"

/// How C++ values turn into a Value and back, for described fields and message arguments.
namespace engine {

class Object;
class TypeInfo;
template <class T>
class Type;
template <class T>
const TypeInfo& TypeOf();
template <class T>
std::shared_ptr<T> LoadAsset(std::string_view name);

/// A class that has a description of its own.
template <class T>
concept Described = requires(Type<T>& type) { T::Describe(type); };

/// While an object tree is copied: the instance id of each original to its copy.
using CopyMap = std::unordered_map<std::uint64_t, Referent*>;

/// The circumstances of one conversion from Value.
class Reader {
public:
    /// For content, whose texts may name files and other objects. Faults are logged with their file and line.
    static Reader ForContent(std::string subject, Ref<Object> owner = {});
    /// For message arguments, which may come from a peer: nothing is loaded by name, and nothing is logged.
    static Reader ForArguments() { return {}; }

    bool isContent() const { return content; }
    /// The object whose component is being read.
    const Ref<Object>& owner() const { return owner_; }
    /// Reports that `value` is not what was `expected` ("a number"). Always false.
    bool Fail(const Value& value, std::string_view expected) const;

    /// "." and "./a/b" and "../a" are paths from the owner, "/a/b" from the top of its file, "~a" the nearest object of
    /// that name below the owner or an ancestor; any other text is a template.
    Object* FindObject(const Value& reference) const;

    std::string subject;  // what is being read, for messages

private:
    bool content = false;
    Ref<Object> owner_;
};

namespace detail {

bool ReadInteger(const Value& value, std::int64_t& number, std::int64_t min, std::int64_t max, Reader& reader);
bool ReadEnum(const Value& value, std::int64_t& number, std::string_view spelling, Reader& reader);
bool ReadFloats(const Value& value, std::span<float> numbers, Reader& reader);
bool ReadRecord(const Value& value, const TypeInfo& type, void* record, Reader& reader);
void RemapRecord(const TypeInfo& type, void* record, const CopyMap& copies);
std::shared_ptr<void> ReadNewRecord(const Value& value, const TypeInfo& type, Reader& reader);
/// The carried or named referent itself, and the components of its object, until `take` accepts one.
bool ReadReference(const Value& value, const std::function<bool(Referent&)>& take, Reader& reader);
Value WriteReference(AnyRef reference);

inline constexpr int kFirstNamedEnumerator = -32;
inline constexpr int kNamedEnumerators = 160;

// The compiler spells each enumerator by name in this function's own name, and any other number as a cast.
template <auto... Enumerators>
const char* Spell() {
    return __PRETTY_FUNCTION__;
}

template <class Enum, int... Offsets>
const char* SpellEnum(std::integer_sequence<int, Offsets...>) {
    return Spell<static_cast<Enum>(kFirstNamedEnumerator + Offsets)...>();
}

}  // namespace detail

/// Read fills `out` or reports through the reader; Write gives the Value; an optional Remap redirects the references
/// inside a copied object tree. This general case serves records: they travel in messages as they are, and content
/// gives them as a table of their described fields, or in any form that their
/// `static std::optional<T> FromContent(const Value&)` understands.
template <class T>
struct Codec {
    static bool Read(const Value& value, T& out, Reader& reader) {
        if (auto record = value.AsRecord<T>()) return out = *record, true;
        if constexpr (requires { T::FromContent(value); }) {
            if (auto parsed = T::FromContent(value)) return out = *std::move(parsed), true;
        }
        if constexpr (Described<T>) {
            if (reader.isContent()) return detail::ReadRecord(value, TypeOf<T>(), &out, reader);
        }
        return reader.Fail(value, "a well-formed record");
    }
    static Value Write(const T& record) { return Value::Record(std::make_shared<T>(record)); }
    static void Remap(T& record, const CopyMap& copies)
        requires Described<T>
    {
        detail::RemapRecord(TypeOf<T>(), &record, copies);
    }
};

template <class T>
concept HoldsReferences = requires(T& value, const CopyMap& copies) { Codec<T>::Remap(value, copies); };

/// Wraps anything as a message argument. An enumerator becomes its number.
template <class T>
Value ToValue(const T& value) {
    if constexpr (std::is_convertible_v<const T&, Value>) {
        return value;
    } else if constexpr (std::is_pointer_v<T>) {
        return detail::WriteReference(dynamic_cast<Referent*>(value));
    } else {
        return Codec<T>::Write(value);
    }
}

/// The reverse of ToValue: nothing when the value holds something else.
template <class T>
std::optional<T> FromValue(const Value& value) {
    T out{};
    Reader reader = Reader::ForArguments();
    return Codec<T>::Read(value, out, reader) ? std::optional<T>(std::move(out)) : std::nullopt;
}

namespace detail {

/// The types whose conversions are written out in codec.cpp. In content vectors are lists of numbers, a rotation is
/// three Euler angles, a colour is "#rrggbb", "#rrggbbaa" or a list, and a Rect is [x, y, width, height].
template <class T, class... Listed>
concept OneOf = (std::same_as<T, Listed> || ...);
template <class T>
concept Basic = OneOf<T, bool, float, double, std::string, Vec2, Vec3, Vec4, Vec2Int, Vec3Int, Quat, Color, Rect,
                      Vector3i, Vector3s, Vector5b, Bytes, Table, Value>;

}  // namespace detail

template <detail::Basic T>
struct BasicCodec {
    static bool Read(const Value& value, T& out, Reader& reader);
    static Value Write(const T& value);
};

template <detail::Basic T>
struct Codec<T> : BasicCodec<T> {};

template <>
struct Codec<Bytes> : BasicCodec<Bytes> {};

template <class T>
    requires(std::integral<T> && !detail::Basic<T>)
struct Codec<T> {
    static bool Read(const Value& value, T& out, Reader& reader) {
        constexpr auto kMax = std::min<std::uint64_t>(std::numeric_limits<T>::max(), INT64_MAX);
        std::int64_t number = 0;
        if (!detail::ReadInteger(value, number, std::numeric_limits<T>::min(), kMax, reader)) return false;
        return out = static_cast<T>(number), true;
    }
    static Value Write(T number) {
        using Wide = std::conditional_t<sizeof(T) < sizeof(int), int, std::int64_t>;
        return static_cast<std::conditional_t<detail::OneOf<T, std::uint8_t, std::int16_t, int>, T, Wide>>(number);
    }
};

/// An `enum class`: by number, or by name for the enumerators from -32 to 127. Case and underscores play no part in
/// a name. A number is not checked against the enumerators.
template <class T>
    requires std::is_enum_v<T>
struct Codec<T> {
    static bool Read(const Value& value, T& out, Reader& reader) {
        const char* spelling = detail::SpellEnum<T>(std::make_integer_sequence<int, detail::kNamedEnumerators>());
        std::int64_t number = 0;
        if (!detail::ReadEnum(value, number, spelling, reader)) return false;
        return out = static_cast<T>(number), true;
    }
    static Value Write(T value) { return static_cast<int>(value); }
};

template <class T>
struct Codec<Ref<T>> {
    static bool Read(const Value& value, Ref<T>& out, Reader& reader) {
        out = nullptr;
        auto take = [&out](Referent& found) { return static_cast<bool>(out = dynamic_cast<T*>(&found)); };
        return detail::ReadReference(value, take, reader);
    }
    static Value Write(const Ref<T>& reference) { return detail::WriteReference(reference.template As<Referent>()); }
    static void Remap(Ref<T>& reference, const CopyMap& copies) {
        if (auto copy = copies.find(reference.id()); copy != copies.end()) reference = dynamic_cast<T*>(copy->second);
    }
};

/// A shared record or asset. Content names its file, or gives a described one in place.
template <class T>
struct Codec<std::shared_ptr<T>> {
    using Plain = std::remove_const_t<T>;

    static bool Read(const Value& value, std::shared_ptr<T>& out, Reader& reader) {
        out = value.AsRecord<Plain>();
        if (out || value.isNull()) return true;
        if constexpr (Described<Plain> || requires { Plain::Load(std::string_view()); }) {
            if (reader.isContent() && value.isText()) out = LoadAsset<Plain>(value.AsText());
        }
        if constexpr (Described<Plain>) {
            if (reader.isContent() && value.isTable()) {
                out = std::static_pointer_cast<Plain>(detail::ReadNewRecord(value, TypeOf<Plain>(), reader));
            }
        }
        return out || reader.Fail(value, "an asset that exists");
    }
    static Value Write(const std::shared_ptr<T>& record) { return Value::Record(record); }
};

template <class T>
struct Codec<std::optional<T>> {
    static bool Read(const Value& value, std::optional<T>& out, Reader& reader) {
        out.reset();
        return value.isNull() || Codec<T>::Read(value, out.emplace(T{}), reader);
    }
    static Value Write(const std::optional<T>& value) { return value ? Codec<T>::Write(*value) : Value(); }
    static void Remap(std::optional<T>& value, const CopyMap& copies)
        requires HoldsReferences<T>
    {
        if (value) Codec<T>::Remap(*value, copies);
    }
};

template <class List, class Element>
struct ListCodec {
    static bool Read(const Value& value, List& out, Reader& reader) {
        if (!value.isArray()) return reader.Fail(value, "a list");
        if constexpr (requires { out.resize(0); }) out = List(value.size());
        if (value.size() > out.size()) return reader.Fail(value, "a shorter list");
        bool sound = true;
        for (std::size_t index = 0; const Value& entry : value.AsArray()) {
            Element element{};
            sound &= entry.isNull() || Codec<Element>::Read(entry, element, reader);
            out[index++] = std::move(element);
        }
        return sound;
    }
    static Value Write(const List& list) {
        Array elements;
        for (const Element& element : list) elements.push_back(Codec<Element>::Write(element));
        if constexpr (std::is_convertible_v<Element, Value>) {
            return Value::TypedArray(Value(Element{}).kind(), std::move(elements));
        }
        return elements;
    }
    static void Remap(List& list, const CopyMap& copies)
        requires HoldsReferences<Element>
    {
        for (Element& element : list) Codec<Element>::Remap(element, copies);
    }
};

template <class T>
struct Codec<std::vector<T>> : ListCodec<std::vector<T>, T> {};

template <class T, std::size_t Size>
struct Codec<std::array<T, Size>> : ListCodec<std::array<T, Size>, T> {};

template <class Key, class T, class Compare>
struct Codec<std::map<Key, T, Compare>> {
    using Map = std::map<Key, T, Compare>;

    static bool Read(const Value& value, Map& out, Reader& reader) {
        if (!value.isTable()) return reader.Fail(value, "a table");
        bool sound = true;
        for (const auto& [name, entry] : value.AsTable()) {
            Key key{};
            sound &= Codec<Key>::Read(name, key, reader) && Codec<T>::Read(entry, out[key], reader);
        }
        return sound;
    }
    static Value Write(const Map& map) {
        Table table;
        for (const auto& [key, entry] : map) table.Set(Codec<Key>::Write(key), Codec<T>::Write(entry));
        return table;
    }
    static void Remap(Map& map, const CopyMap& copies)
        requires HoldsReferences<T>
    {
        for (auto& [key, entry] : map) Codec<T>::Remap(entry, copies);
    }
};

}  // namespace engine
