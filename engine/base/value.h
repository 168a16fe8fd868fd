#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/compact_vectors.h"
#include "engine/base/math.h"

namespace engine {

class Table;
class Value;
using Array = std::vector<Value>;

/// The one dynamic type: JSON, content, message arguments, properties and the wire. It keeps its exact kind, because
/// receivers tell kinds apart. Copies are cheap: arrays, tables and bytes are shared until one side edits them.
class Value {
public:
    enum class Kind : std::uint8_t {
        Null,
        Bool,
        Byte,
        Int16,
        Int32,
        Int64,
        Float,
        Double,
        Text,
        Vec2,
        Vec3,
        Quat,
        Vector3i,
        Vector3s,
        Vector5b,
        Bytes,
        Array,
        Table,
        Record,
    };

    Value() = default;
    Value(std::nullptr_t) {}
    template <std::same_as<bool> Bool>  // so that no pointer turns into one
    Value(Bool value) : Value(Kind::Bool, value) {}
    Value(std::uint8_t value) : Value(Kind::Byte, value) {}
    Value(std::int16_t value) : Value(Kind::Int16, value) {}
    Value(std::int32_t value) : Value(Kind::Int32, value) {}
    Value(std::int64_t value) : Value(Kind::Int64, value) {}
    Value(float value) : Value(Kind::Float, value) {}
    Value(double value) : Value(Kind::Double, value) {}
    Value(const char* text);
    Value(std::string_view text);
    Value(std::string text);
    Value(Vec2 value) : Value(Kind::Vec2, value) {}
    Value(Vec3 value) : Value(Kind::Vec3, value) {}
    Value(Quat value) : Value(Kind::Quat, value) {}
    Value(Vector3i value) : Value(Kind::Vector3i, value) {}
    Value(Vector3s value) : Value(Kind::Vector3s, value) {}
    Value(Vector5b value) : Value(Kind::Vector5b, value) {}
    Value(Bytes bytes);
    Value(Array elements);
    Value(Table table);

    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    /// An array that declares one kind for all its elements.
    static Value TypedArray(Kind elementKind, Array elements);

    /// Carries any C++ object inside the process. It travels on the wire as null.
    template <class T>
    static Value Record(std::shared_ptr<T> record) {
        return record ? Value(std::const_pointer_cast<std::remove_const_t<T>>(std::move(record)), typeid(T)) : Value();
    }

    Kind kind() const { return kind_; }
    std::string_view kindName() const;
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInteger() const { return kind_ >= Kind::Byte && kind_ <= Kind::Int64; }
    bool isNumber() const { return kind_ >= Kind::Byte && kind_ <= Kind::Double; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isTable() const { return kind_ == Kind::Table; }

    // Readers never fail: another kind gives the fallback, or something empty. Numbers convert among themselves,
    // truncating and saturating; texts are not parsed.
    bool AsBool(bool fallback = false) const;
    int AsInt(int fallback = 0) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    const std::string& AsText() const;
    Vec2 AsVec2() const { return Plain<Vec2>(Kind::Vec2); }
    /// Also unpacks a Vector3i or Vector3s.
    Vec3 AsVec3() const;
    Quat AsQuat() const { return Plain<Quat>(Kind::Quat); }
    Vector3i AsVector3i() const { return Plain<Vector3i>(Kind::Vector3i); }
    Vector3s AsVector3s() const { return Plain<Vector3s>(Kind::Vector3s); }
    Vector5b AsVector5b() const { return Plain<Vector5b>(Kind::Vector5b); }
    const Bytes& AsBytes() const;
    const Array& AsArray() const;
    const Table& AsTable() const;
    /// The record, when it was stored as exactly this type.
    template <class T>
    std::shared_ptr<T> AsRecord() const {
        return HoldsRecord(typeid(T)) ? std::static_pointer_cast<T>(shared) : nullptr;
    }

    /// Null for an array of mixed values.
    Kind elementKind() const { return Plain<Kind>(Kind::Array); }
    /// Elements of an array or entries of a table.
    std::size_t size() const;
    /// Null when absent.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::int64_t index) const;
    bool Has(std::string_view key) const;

    // These first turn a value of another kind into an empty array or table.
    Array& EditArray();
    Table& EditTable();

    /// A text as it stands, a number in its shortest form, anything else much like JSON.
    std::string ToString() const;

    /// "file:line" for a value that was read from a file, else empty.
    std::string where() const;
    void SetOrigin(std::uint16_t file, int line);
    Value WithOriginOf(const Value& other) const;
    /// The number under which SetOrigin knows a file.
    static std::uint16_t OriginFile(std::string_view name);

    /// Same kind and same contents; records by identity.
    bool operator==(const Value& other) const;

private:
    template <class T>
    Value(Kind kind, const T& value) : kind_(kind) {
        static_assert(sizeof(T) <= sizeof(plain));
        __builtin_memcpy(plain, &value, sizeof(T));
    }
    Value(std::shared_ptr<void> record, const std::type_info& type);

    template <class T>
    T Plain(Kind expected) const {
        T value{};
        if (kind_ == expected) __builtin_memcpy(static_cast<void*>(&value), plain, sizeof(T));
        return value;
    }
    template <class T>
    const T& Shared(Kind expected) const;
    template <class T>
    T& Unshare(Kind expected);
    bool HoldsRecord(const std::type_info& type) const;

    std::shared_ptr<void> shared;  // text, bytes, array, table or record
    alignas(8) std::uint8_t plain[16] = {};
    Kind kind_ = Kind::Null;
    std::uint16_t originFile = 0;
    std::int32_t originLine = 0;
};

/// Keys of any kind to values, in the order of insertion, which the wire and JSON keep. Most tables are small and
/// searched from the front; a large one, which a hostile peer or form may send, also keeps a hashed index of its
/// keys, so that building it stays linear.
class Table {
public:
    struct Entry {
        Value key;
        Value value;
    };

    Table() = default;
    Table(std::initializer_list<Entry> entries);

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    const Value* Find(const Value& key) const;
    const Value* FindText(std::string_view key) const;
    bool Has(const Value& key) const { return Find(key) != nullptr; }
    /// Null when absent.
    const Value& operator[](const Value& key) const;

    /// The entry's value, added as null when absent.
    Value& Edit(const Value& key);
    void Set(const Value& key, Value value) { Edit(key) = std::move(value); }
    bool Remove(const Value& key);
    void Clear();

    /// The order of the entries plays no part.
    bool operator==(const Table& other) const;

private:
    template <class Matches>
    std::size_t Position(std::size_t hash, const Matches& matches) const;  // size() when absent
    std::size_t PositionOf(const Value& key) const;
    void Index(std::size_t position);
    void Reindex();

    std::vector<Entry> entries;
    /// Empty while the table is small; else a power of two of slots, at most half of them full, each an entry's
    /// position plus one, or 0 for none, placed by its key's hash and probed linearly.
    std::vector<std::uint32_t> slots;
};

}  // namespace engine
