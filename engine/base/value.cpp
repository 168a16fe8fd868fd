/*
 * Implements a value that can hold one of many kinds, and the table that maps such values to each
 * other. Small kinds sit in the bytes of `plain`; texts, bytes, arrays, tables and records sit
 * behind a shared pointer. Copies share that content, and the Edit methods clone it first if
 * another value holds it too. Reading the wrong kind or a missing key gives a fallback, an empty
 * object or the null value instead of an error. A table keeps its entries in insertion order and
 * adds a hash index once it is large enough, which requires that equal keys hash alike.
 */
#include "engine/base/value.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <mutex>

#include "engine/base/json.h"

namespace engine {
namespace {

// One lasting null lets failed lookups return a reference, so that lookups can be chained through
// missing keys.
const Value& NullValue() {
    static const Value null;
    return null;
}

// A file's position in `names` is its number. The empty name at 0 stands for no origin, and names
// are just appended, so numbers already handed out stay valid.
struct OriginFiles {
    std::mutex mutex;
    std::vector<std::string> names{""};
};

OriginFiles& Origins() {
    static OriginFiles origins;
    return origins;
}

constexpr std::size_t kIndexedFrom = 16;  // entries; a smaller table is searched from the front as quickly

/// The finaliser of splitmix64, so that keys alike in their low bits, such as multiples of a power of two, spread.
std::size_t Spread(std::uint64_t hash) {
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ULL;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(hash ^ (hash >> 31));
}

// The seed is multiplied before the hash is mixed in, so the order of the parts matters.
std::size_t Combine(std::size_t seed, std::size_t hash) { return Spread(seed * 0x9e3779b97f4a7c15ULL ^ hash); }

// 0 and -0 are equal keys.
std::size_t NumberHash(double number) { return number == 0 ? 0 : std::hash<double>{}(number); }

// KeyHash uses this for text keys, so FindText can hash a plain string view and reach the same
// slot without building a Value.
std::size_t TextHash(std::string_view text) {
    return Combine(static_cast<std::size_t>(Value::Kind::Text), std::hash<std::string_view>{}(text));
}

/// Keys that are equal by Value's == hash alike. Kinds that no honest table is keyed by (arrays, tables, records)
/// hash by their kind and size alone.
std::size_t KeyHash(const Value& key) {
    using Kind = Value::Kind;
    // Each part goes through NumberHash because vectors that differ just in 0 and -0 compare equal
    // and must hash alike.
    auto components = [](std::initializer_list<float> numbers) {
        std::size_t hash = 0;
        for (float number : numbers) hash = Combine(hash, NumberHash(number));
        return hash;
    };
    std::size_t contents = 0;
    switch (key.kind()) {
        case Kind::Text: return TextHash(key.AsText());
        case Kind::Bool: contents = key.AsBool(); break;
        case Kind::Byte:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64: contents = static_cast<std::size_t>(key.AsInt64()); break;
        case Kind::Float:
        case Kind::Double: contents = NumberHash(key.AsDouble()); break;
        case Kind::Vec2: contents = components({key.AsVec2().x, key.AsVec2().y}); break;
        case Kind::Vec3:
        case Kind::Vector3i:
        // Large integers may round to the same float. That costs an extra comparison but no wrong
        // match, since the keys themselves are compared afterwards.
        case Kind::Vector3s: contents = components({key.AsVec3().x, key.AsVec3().y, key.AsVec3().z}); break;
        case Kind::Quat: contents = components({key.AsQuat().x, key.AsQuat().y, key.AsQuat().z, key.AsQuat().w}); break;
        case Kind::Vector5b: {
            Vector5b packed = key.AsVector5b();
            for (std::int8_t part : {packed.x, packed.y, packed.z, packed.mx, packed.my}) {
                // Without the unsigned cast a negative part would be sign-extended and overwrite
                // the parts packed before it.
                contents = contents << 8 | static_cast<std::uint8_t>(part);
            }
            break;
        }
        case Kind::Bytes: {
            const Bytes& bytes = key.AsBytes();
            contents = std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            break;
        }
        case Kind::Array:
        // Arrays of one length share a hash, as do tables of one size, so finding one among many
        // such keys turns into a walk of full comparisons.
        case Kind::Table: contents = key.size(); break;
        case Kind::Null:
        case Kind::Record: break;
    }
    // Mixes in the kind because == tells kinds apart: 5 as Int32 and 5 as Int64 are different
    // keys.
    return Combine(static_cast<std::size_t>(key.kind()), contents);
}

}  // namespace

// The pointer carries no type, so `kind_` alone vouches for the cast; a constructor that sets one
// must set the other to match. A different kind reads as a lasting empty object.
template <class T>
const T& Value::Shared(Kind expected) const {
    static const T empty;
    return kind_ == expected ? *static_cast<const T*>(shared.get()) : empty;
}

// Gives content that no other value holds, ready for writing. A value of another kind is replaced
// by an empty T. The reference should be fetched again after the value is copied, because the copy
// shares the content and would see writes through the old reference.
template <class T>
T& Value::Unshare(Kind expected) {
    if (kind_ != expected) {
        *this = Value(T{});
    } else if (shared.use_count() > 1) {
        // Clones one level: nested values still share their own content until they are edited in
        // turn.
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

// Goes through the assignment so that `other` is left as null here too.
Value::Value(Value&& other) noexcept { *this = std::move(other); }

// Copies before replacing anything, so `other` may be this value or one of its own elements.
Value& Value::operator=(const Value& other) { return *this = Value(other); }

// `other` may be an element of this very value, so the old contents go last.
Value& Value::operator=(Value&& other) noexcept {
    // memmove allows a value to be assigned to itself, where both ranges are the same bytes.
    std::memmove(plain, other.plain, sizeof plain);
    kind_ = std::exchange(other.kind_, Kind::Null);
    originFile = other.originFile;
    originLine = other.originLine;
    shared = std::move(other.shared);
    return *this;
}

// The element kind is stored beside the elements and not checked against them here. Equality
// compares it, so two empty arrays with different element kinds are unequal.
Value Value::TypedArray(Kind elementKind, Array elements) {
    Value array(Kind::Array, elementKind);
    array.shared = std::make_shared<Array>(std::move(elements));
    return array;
}

std::string_view Value::kindName() const {
    // Indexed by the number of the kind, so the names must follow the order of Value::Kind.
    static constexpr std::string_view kNames[] = {
        "null", "bool",       "byte",     "int16",    "int32",    "int64", "float", "double", "text",  "vec2",
        "vec3", "quaternion", "Vector3i", "Vector3s", "Vector5b", "bytes", "array", "table",  "record"};
    return kNames[static_cast<int>(kind_)];
}

bool Value::AsBool(bool fallback) const { return isBool() ? Plain<bool>(kind_) : fallback; }

// A double holds every 32-bit integer exactly, so the detour loses nothing. 3.9 gives 3, and 1e12
// gives the largest int.
int Value::AsInt(int fallback) const { return Narrow(AsDouble(fallback)); }

std::int64_t Value::AsInt64(std::int64_t fallback) const {
    if (!isNumber()) return fallback;
    // An Int64 is read directly because doubles are exact just up to 2^53: 9007199254740993 would
    // come back as 9007199254740992.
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
        // Kinds that are not numbers, Bool among them, give the fallback.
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
    // The kind is tested first, since `plain` holds a type pointer just for records.
    return kind_ == Kind::Record && *Plain<const std::type_info*>(kind_) == type;
}

// Kinds other than table and array read as an empty array, so their size is 0, even for text.
std::size_t Value::size() const { return isTable() ? AsTable().size() : AsArray().size(); }

// The reference points into the table's entries, so a change to the table can invalidate it.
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
        // Text comes back bare, without the quotes and escapes of JSON.
        case Kind::Text: return AsText();
        // Formatted as a float to get its shortest form: 0.1f prints as 0.1, but widened to double
        // it would print as 0.10000000149011612.
        case Kind::Float: return fmt::format("{}", AsFloat());
        case Kind::Double: return fmt::format("{}", AsDouble());
        default: return WriteJson(*this);
    }
}

std::string Value::where() const {
    if (originFile == 0) return {};
    // Another thread may be adding a name, which can move the vector's contents, so the lock is
    // held until the text is built.
    std::lock_guard lock(Origins().mutex);
    return fmt::format("{}:{}", Origins().names[originFile], originLine);
}

void Value::SetOrigin(std::uint16_t file, int line) {
    originFile = file;
    originLine = line;
}

// The copy shares its content with this value; just the origin differs.
Value Value::WithOriginOf(const Value& other) const {
    Value placed = *this;
    placed.SetOrigin(other.originFile, other.originLine);
    return placed;
}

// Gives a known name its existing number and appends a new one, with search and append under one
// lock so that two threads cannot add the same name twice.
std::uint16_t Value::OriginFile(std::string_view name) {
    std::lock_guard lock(Origins().mutex);
    std::vector<std::string>& names = Origins().names;
    auto index = static_cast<std::size_t>(std::ranges::find(names, name) - names.begin());
    if (index == names.size()) names.emplace_back(name);
    return static_cast<std::uint16_t>(index);
}

bool Value::operator==(const Value& other) const {
    // No conversion between number kinds: 1 as Int32 differs from 1 as Double. Origins are not
    // compared at all.
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Float:
        // Compared as numbers, not bytes, so that 0 equals -0.
        case Kind::Double: return AsDouble() == other.AsDouble();
        case Kind::Vec2: return AsVec2() == other.AsVec2();
        case Kind::Vec3: return AsVec3() == other.AsVec3();
        case Kind::Quat: return AsQuat() == other.AsQuat();
        case Kind::Null: return true;
        case Kind::Text: return AsText() == other.AsText();
        case Kind::Bytes: return AsBytes() == other.AsBytes();
        case Kind::Array: return elementKind() == other.elementKind() && AsArray() == other.AsArray();
        case Kind::Table: return AsTable() == other.AsTable();
        // Records are equal when they are the same object, whatever they contain.
        case Kind::Record: return shared == other.shared;
        // Compares the whole buffer, so equal values must also agree in the bytes their kind
        // leaves unused.
        default: return std::memcmp(plain, other.plain, sizeof plain) == 0;
    }
}

Table::Table(std::initializer_list<Entry> initial) {
    for (const Entry& entry : initial) Set(entry.key, entry.value);
}

// Walks the slots from the hash's place until a match or a free slot, and gives entries.size()
// when the key is absent. A slot holds an entry's position plus one, so 0 can mean free. The mask
// needs a slot count that is a power of two, and the loop ends because at least half of the slots
// are free. It must not be called while `slots` is empty.
template <class Matches>
std::size_t Table::Position(std::size_t hash, const Matches& matches) const {
    std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        std::uint32_t slot = slots[at];
        if (slot == 0) return entries.size();
        if (matches(entries[slot - 1].key)) return slot - 1;
    }
}

std::size_t Table::PositionOf(const Value& key) const {
    if (slots.empty()) return static_cast<std::size_t>(std::ranges::find(entries, key, &Entry::key) - entries.begin());
    return Position(KeyHash(key), [&](const Value& other) { return other == key; });
}

// Takes the first free slot without comparing keys, so the key must not be indexed yet and a free
// slot must exist.
void Table::Index(std::size_t position) {
    std::size_t mask = slots.size() - 1;
    std::size_t at = KeyHash(entries[position].key) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = static_cast<std::uint32_t>(position + 1);
}

void Table::Reindex() {
    // Clearing first makes the resize below fill all the slots with 0. A table that has shrunk
    // below the limit stays without an index and is searched from the front.
    slots.clear();
    if (entries.size() < kIndexedFrom) return;
    // At least two slots per entry: 16 entries get 32 slots, and 17 get 64.
    slots.resize(std::bit_ceil(entries.size() * 2));
    for (std::size_t position = 0; position < entries.size(); ++position) Index(position);
}

const Value* Table::Find(const Value& key) const {
    std::size_t at = PositionOf(key);
    return at < entries.size() ? &entries[at].value : nullptr;
}

const Value* Table::FindText(std::string_view key) const {
    // Must agree with == on text keys, or Find and FindText would give different answers.
    auto matches = [&](const Value& other) { return other.isText() && other.AsText() == key; };
    if (slots.empty()) {
        auto found = std::ranges::find_if(entries, matches, &Entry::key);
        return found == entries.end() ? nullptr : &found->value;
    }
    std::size_t at = Position(TextHash(key), matches);
    return at < entries.size() ? &entries[at].value : nullptr;
}

const Value& Table::operator[](const Value& key) const {
    const Value* found = Find(key);
    return found ? *found : NullValue();
}

// Finds or adds the entry. The reference lasts until the next insertion or removal, since the
// entries live in a vector that may move them.
Value& Table::Edit(const Value& key) {
    std::size_t at = PositionOf(key);
    if (at < entries.size()) return entries[at].value;
    entries.push_back(Entry{key, {}});
    // The new entry is already counted. With 32 slots the 16th entry still fits, and the 17th
    // makes 34, which forces a larger index.
    if (!slots.empty() && entries.size() * 2 <= slots.size()) {
        Index(entries.size() - 1);
    } else if (entries.size() >= kIndexedFrom) {
        Reindex();
    }
    return entries.back().value;
}

bool Table::Remove(const Value& key) {
    std::size_t at = PositionOf(key);
    if (at == entries.size()) return false;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing keeps the order but shifts the later entries, so the positions in the slots are
    // stale and the index is rebuilt. Each removal from a large table therefore costs time in
    // proportion to its size.
    if (!slots.empty()) Reindex();
    return true;
}

void Table::Clear() {
    entries.clear();
    slots.clear();
}

// Ignores the order of entries. With equal sizes and unique keys, checking one direction is
// enough.
bool Table::operator==(const Table& other) const {
    return size() == other.size() && std::ranges::all_of(entries, [&](const Entry& entry) {
               const Value* counterpart = other.Find(entry.key);
               return counterpart && *counterpart == entry.value;
           });
}

}  // namespace engine
