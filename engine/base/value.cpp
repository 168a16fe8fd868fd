#include "engine/base/value.h"

#include <fmt/format.h>

#include <cstring>
#include <mutex>

#include "engine/base/json.h"

namespace engine {
namespace {

const Value& NullValue() {
    static const Value null;
    return null;
}

struct OriginFiles {
    std::mutex mutex;
    std::vector<std::string> names{""};
};

OriginFiles& Origins() {
    static OriginFiles origins;
    return origins;
}

}  // namespace

template <class T>
const T& Value::Shared(Kind expected) const {
    static const T empty;
    return kind_ == expected ? *static_cast<const T*>(shared.get()) : empty;
}

template <class T>
T& Value::Unshare(Kind expected) {
    if (kind_ != expected) {
        *this = Value(T{});
    } else if (shared.use_count() > 1) {
        shared = std::make_shared<T>(Shared<T>(expected));
    }
    return *static_cast<T*>(shared.get());
}

Value::Value(const char* text) : Value(std::string(text)) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
Value::Value(std::string text) : shared(std::make_shared<std::string>(std::move(text))), kind_(Kind::Text) {}
Value::Value(Bytes bytes) : shared(std::make_shared<Bytes>(std::move(bytes))), kind_(Kind::Bytes) {}
Value::Value(Array elements) : shared(std::make_shared<Array>(std::move(elements))), kind_(Kind::Array) {}
Value::Value(Table table) : shared(std::make_shared<Table>(std::move(table))), kind_(Kind::Table) {}
Value::Value(std::shared_ptr<void> record, const std::type_info& type) : Value(Kind::Record, &type) {
    shared = std::move(record);
}

Value::Value(const Value&) = default;
Value::~Value() = default;

Value::Value(Value&& other) noexcept { *this = std::move(other); }

Value& Value::operator=(const Value& other) { return *this = Value(other); }

// `other` may be an element of this very value, so the old contents go last.
Value& Value::operator=(Value&& other) noexcept {
    std::memmove(plain, other.plain, sizeof plain);
    kind_ = std::exchange(other.kind_, Kind::Null);
    originFile = other.originFile;
    originLine = other.originLine;
    shared = std::move(other.shared);
    return *this;
}

Value Value::TypedArray(Kind elementKind, Array elements) {
    Value array(Kind::Array, elementKind);
    array.shared = std::make_shared<Array>(std::move(elements));
    return array;
}

std::string_view Value::kindName() const {
    static constexpr std::string_view kNames[] = {
        "null", "bool",       "byte",     "int16",    "int32",    "int64", "float", "double", "text",  "vec2",
        "vec3", "quaternion", "Vector3i", "Vector3s", "Vector5b", "bytes", "array", "table",  "record"};
    return kNames[static_cast<int>(kind_)];
}

bool Value::AsBool(bool fallback) const { return isBool() ? Plain<bool>(kind_) : fallback; }

int Value::AsInt(int fallback) const { return Narrow(AsDouble(fallback)); }

std::int64_t Value::AsInt64(std::int64_t fallback) const {
    if (!isNumber()) return fallback;
    return kind_ == Kind::Int64 ? Plain<std::int64_t>(kind_) : Narrow<std::int64_t>(AsDouble());
}

float Value::AsFloat(float fallback) const { return static_cast<float>(AsDouble(fallback)); }

double Value::AsDouble(double fallback) const {
    switch (kind_) {
        case Kind::Byte: return Plain<std::uint8_t>(kind_);
        case Kind::Int16: return Plain<std::int16_t>(kind_);
        case Kind::Int32: return Plain<std::int32_t>(kind_);
        case Kind::Int64: return static_cast<double>(Plain<std::int64_t>(kind_));
        case Kind::Float: return Plain<float>(kind_);
        case Kind::Double: return Plain<double>(kind_);
        default: return fallback;
    }
}

Vec3 Value::AsVec3() const {
    if (kind_ == Kind::Vector3i) return AsVector3i().ToVec3();
    if (kind_ == Kind::Vector3s) return AsVector3s().ToVec3();
    return Plain<Vec3>(Kind::Vec3);
}

const std::string& Value::AsText() const { return Shared<std::string>(Kind::Text); }
const Bytes& Value::AsBytes() const { return Shared<Bytes>(Kind::Bytes); }
const Array& Value::AsArray() const { return Shared<Array>(Kind::Array); }
const Table& Value::AsTable() const { return Shared<Table>(Kind::Table); }
Array& Value::EditArray() { return Unshare<Array>(Kind::Array); }
Table& Value::EditTable() { return Unshare<Table>(Kind::Table); }

bool Value::HoldsRecord(const std::type_info& type) const {
    return kind_ == Kind::Record && *Plain<const std::type_info*>(kind_) == type;
}

std::size_t Value::size() const { return isTable() ? AsTable().size() : AsArray().size(); }

const Value& Value::operator[](std::string_view key) const {
    const Value* found = AsTable().FindText(key);
    return found ? *found : NullValue();
}

const Value& Value::operator[](std::int64_t index) const {
    return IsIndexOf(AsArray(), index) ? AsArray()[index] : NullValue();
}

bool Value::Has(std::string_view key) const { return AsTable().FindText(key) != nullptr; }

std::string Value::ToString() const {
    switch (kind_) {
        case Kind::Text: return AsText();
        case Kind::Float: return fmt::format("{}", AsFloat());
        case Kind::Double: return fmt::format("{}", AsDouble());
        default: return WriteJson(*this);
    }
}

std::string Value::where() const {
    if (originFile == 0) return {};
    std::lock_guard lock(Origins().mutex);
    return fmt::format("{}:{}", Origins().names[originFile], originLine);
}

void Value::SetOrigin(std::uint16_t file, int line) {
    originFile = file;
    originLine = line;
}

Value Value::WithOriginOf(const Value& other) const {
    Value placed = *this;
    placed.SetOrigin(other.originFile, other.originLine);
    return placed;
}

std::uint16_t Value::OriginFile(std::string_view name) {
    std::lock_guard lock(Origins().mutex);
    std::vector<std::string>& names = Origins().names;
    auto index = static_cast<std::size_t>(std::ranges::find(names, name) - names.begin());
    if (index == names.size()) names.emplace_back(name);
    return static_cast<std::uint16_t>(index);
}

bool Value::operator==(const Value& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Float:
        case Kind::Double: return AsDouble() == other.AsDouble();
        case Kind::Vec2: return AsVec2() == other.AsVec2();
        case Kind::Vec3: return AsVec3() == other.AsVec3();
        case Kind::Quat: return AsQuat() == other.AsQuat();
        case Kind::Null: return true;
        case Kind::Text: return AsText() == other.AsText();
        case Kind::Bytes: return AsBytes() == other.AsBytes();
        case Kind::Array: return elementKind() == other.elementKind() && AsArray() == other.AsArray();
        case Kind::Table: return AsTable() == other.AsTable();
        case Kind::Record: return shared == other.shared;
        default: return std::memcmp(plain, other.plain, sizeof plain) == 0;
    }
}

Table::Table(std::initializer_list<Entry> initial) {
    for (const Entry& entry : initial) Set(entry.key, entry.value);
}

const Value* Table::Find(const Value& key) const {
    auto found = std::ranges::find(entries, key, &Entry::key);
    return found == entries.end() ? nullptr : &found->value;
}

const Value* Table::FindText(std::string_view key) const {
    for (const Entry& entry : entries) {
        if (entry.key.isText() && entry.key.AsText() == key) return &entry.value;
    }
    return nullptr;
}

const Value& Table::operator[](const Value& key) const {
    const Value* found = Find(key);
    return found ? *found : NullValue();
}

Value& Table::Edit(const Value& key) {
    auto found = std::ranges::find(entries, key, &Entry::key);
    return found == entries.end() ? entries.emplace_back(Entry{key, {}}).value : found->value;
}

bool Table::Remove(const Value& key) {
    auto found = std::ranges::find(entries, key, &Entry::key);
    if (found == entries.end()) return false;
    entries.erase(found);
    return true;
}

bool Table::operator==(const Table& other) const {
    return size() == other.size() && std::ranges::all_of(entries, [&](const Entry& entry) {
               const Value* counterpart = other.Find(entry.key);
               return counterpart && *counterpart == entry.value;
           });
}

}  // namespace engine
