/*
 * Converts Values to C++ values and back, for the types whose conversion does not have to be a
 * template in the header. The header's codecs call the functions in detail, and these report a
 * mismatch through the Reader and return false. The Reader also carries the main distinction:
 * content may name files, templates and objects and has its faults logged, while message arguments
 * get neither. Records and references build on the same pieces, with TypeInfo supplying the fields
 * and ReadReference leaving the choice of a fitting target to its caller.
 */
#include "engine/scene/codec.h"

#include "engine/assets/content.h"
#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
namespace {

constexpr std::size_t kLongestQuote = 60;

std::string Simplified(std::string_view name) { return ToLower(Replace(name, "_", "")); }

// The spelling ends like "[Enumerators = <(Mode)-32, Mode::First, Mode::Second, (Mode)2>]".
std::optional<int> FindEnumerator(std::string_view spelling, std::string_view name) {
    // Keyed by the address of the spelling, not its text, so each enum is parsed once. This relies
    // on the spelling being a function's own name, which stays at one address for the whole run.
    static std::map<const char*, std::map<std::string, int>> parsed;
    auto [names, isNew] = parsed.try_emplace(spelling.data());
    if (isNew) {
        int number = detail::kFirstNamedEnumerator;
        for (const std::string& entry : Split(spelling.substr(0, spelling.rfind('>')), ',')) {
            // Entries are counted from -32, so the 33rd stands for 0. Casts such as "(Mode)2" are
            // stored too, which keeps the count in step. Without a colon, rfind gives npos, and
            // adding 1 wraps to 0, which keeps the whole entry.
            names->second[Simplified(entry.substr(entry.rfind(':') + 1))] = number++;
        }
    }
    auto found = names->second.find(Simplified(name));
    return found == names->second.end() ? std::nullopt : std::optional(found->second);
}

Ref<Object> FindNearest(Object& start, std::string_view path) {
    // Without a slash the whole path is the name; the min keeps the later substr from throwing on
    // npos.
    std::size_t slash = std::min(path.find('/'), path.size());
    std::string_view name = path.substr(0, slash);
    auto findIn = [&](Object& tree) { return tree.name() == name ? Ref(&tree) : tree.FindDescendant(name); };
    Ref<Object> found = start.FindDescendant(name);
    // Everything below the start has been tried by now. The climb then tests each ancestor's own
    // name before what lies below it, so the closest tree with a match wins.
    for (Ref<Object> tree = &start; tree && !found; tree = tree->parent()) found = findIn(*tree);
    return found ? found->Find(path.substr(slash)) : found;
}

template <class Vector>
bool ReadVector(const Value& value, Vector& out, Reader& reader) {
    glm::vec<Vector::length(), float> numbers;
    if (!detail::ReadFloats(value, {&numbers.x, Vector::length()}, reader)) return false;
    for (int axis = 0; axis < Vector::length(); ++axis) {
        out[axis] = std::is_integral_v<typename Vector::value_type> ? Narrow(numbers[axis]) : double{numbers[axis]};
    }
    return true;
}

bool ReadColor(const Value& value, Color& out, Reader& reader) {
    // Starting from ones leaves alpha at 1 for a list of three: [1, 0.5, 0] becomes (1, 0.5, 0,
    // 1).
    Vec4 channels{1};
    if (auto named = FindNamedColor(value.AsText())) return out = *named, true;
    if (auto parsed = Color::Parse(value.AsText())) return out = *parsed, true;
    // Without this check ReadFloats would accept a lone number in content and spread it over the
    // channels, alpha included.
    if (!value.isArray()) return reader.Fail(value, "a colour");
    if (!detail::ReadFloats(value, {&channels.x, value.size() == 3 ? 3u : 4u}, reader)) return false;
    return out = {channels.x, channels.y, channels.z, channels.w}, true;
}

}  // namespace

Reader Reader::ForContent(std::string subject, Ref<Object> owner) {
    Reader reader;
    reader.subject = std::move(subject);
    reader.content = true;
    reader.owner_ = std::move(owner);
    return reader;
}

bool Reader::Fail(const Value& value, std::string_view expected) const {
    if (content) {
        LogError("{}: {}: expected {}, not \"{}\"", value.where(), subject, expected,
                 FirstCharacters(value.ToString(), kLongestQuote));
    }
    return false;
}

Object* Reader::FindObject(const Value& reference) const {
    std::string_view text = reference.AsText();
    if (text.empty()) return nullptr;
    // Only the first character decides: "door/handle" is a template name although it has a slash,
    // while "./door/handle" is a path and needs an owner.
    if (text.find_first_of("./~") != 0) return LoadTemplate(text).get();
    if (!owner_) return nullptr;
    if (text[0] == '~') return FindNearest(*owner_, text.substr(1)).get();
    return (text[0] == '/' ? owner_->root() : owner_)->Find(text).get();
}

template <detail::Basic T>
bool BasicCodec<T>::Read(const Value& value, T& out, Reader& reader) {
    using enum Value::Kind;
    // Leaves `out` untouched on a mismatch. The arguments are evaluated before `fits` is tested,
    // so the As accessors also run on values of other kinds.
    auto take = [&](bool fits, auto converted, std::string_view expected) {
        if (fits) out = std::move(converted);
        return fits || reader.Fail(value, expected);
    };
    Value::Kind kind = value.kind();
    if constexpr (std::same_as<T, Value>) {
        return out = value, true;
    } else if constexpr (std::same_as<T, bool>) {
        return take(value.isBool(), value.AsBool(), "true or false");
    } else if constexpr (std::floating_point<T>) {
        return take(value.isNumber(), static_cast<T>(value.AsDouble()), "a number");
    } else if constexpr (std::same_as<T, std::string>) {
        return take(value.isText() || (reader.isContent() && value.isNumber()), value.ToString(), "a text");
    } else if constexpr (std::same_as<T, engine::Table>) {
        return take(value.isTable(), value.AsTable(), "a table");
    } else if constexpr (std::same_as<T, engine::Bytes>) {
        if (kind == Bytes) return out = value.AsBytes(), true;
        return ListCodec<engine::Bytes, std::uint8_t>::Read(value, out, reader);
    } else if constexpr (std::same_as<T, engine::Vector3i>) {
        return take(kind == Vector3i, value.AsVector3i(), "a Vector3i");
    } else if constexpr (std::same_as<T, engine::Vector3s>) {
        return take(kind == Vector3s, value.AsVector3s(), "a Vector3s");
    } else if constexpr (std::same_as<T, engine::Vector5b>) {
        return take(kind == Vector5b, value.AsVector5b(), "a Vector5b");
    } else if constexpr (std::same_as<T, Color>) {
        return ReadColor(value, out, reader);
    } else if constexpr (std::same_as<T, engine::Quat>) {
        engine::Vec3 angles;
        if (kind == Quat) return out = value.AsQuat(), true;
        return ReadVector(value, angles, reader) && (out = Euler(angles), true);
    } else if constexpr (std::same_as<T, Rect>) {
        Vec4 numbers;
        return ReadVector(value, numbers, reader) && (out = {numbers.x, numbers.y, numbers.z, numbers.w}, true);
    } else {
        return ReadVector(value, out, reader);
    }
}

template <detail::Basic T>
Value BasicCodec<T>::Write(const T& value) {
    // These types leave as plain lists of numbers, a form that Read accepts from arguments as well
    // as content. The rest use their own conversion to Value.
    if constexpr (std::same_as<T, Color>) {
        return Array{value.r, value.g, value.b, value.a};
    } else if constexpr (std::same_as<T, Rect>) {
        return Array{value.x, value.y, value.width, value.height};
    } else if constexpr (detail::OneOf<T, Vec4, Vec2Int, Vec3Int>) {
        return Array(&value.x, &value.x + value.length());
    } else {
        return value;
    }
}

// The bodies of BasicCodec are in this file, so every type listed in detail::Basic needs its line
// here; otherwise code using its codec fails to link.
template struct BasicCodec<bool>;
template struct BasicCodec<float>;
template struct BasicCodec<double>;
template struct BasicCodec<std::string>;
template struct BasicCodec<Vec2>;
template struct BasicCodec<Vec3>;
template struct BasicCodec<Vec4>;
template struct BasicCodec<Vec2Int>;
template struct BasicCodec<Vec3Int>;
template struct BasicCodec<Quat>;
template struct BasicCodec<Color>;
template struct BasicCodec<Rect>;
template struct BasicCodec<Vector3i>;
template struct BasicCodec<Vector3s>;
template struct BasicCodec<Vector5b>;
template struct BasicCodec<Bytes>;
template struct BasicCodec<Table>;
template struct BasicCodec<Value>;

namespace detail {

bool ReadInteger(const Value& value, std::int64_t& number, std::int64_t min, std::int64_t max, Reader& reader) {
    // The keys of a content table are always texts.
    std::optional<std::int64_t> read = reader.isContent() ? ParseInt64(value.AsText()) : std::nullopt;
    if (value.isInteger()) read = value.AsInt64();
    if (!read) return reader.Fail(value, "a whole number");
    if (*read < min || *read > max) return reader.Fail(value, fmt::format("a number from {} to {}", min, max));
    return number = *read, true;
}

bool ReadEnum(const Value& value, std::int64_t& number, std::string_view spelling, Reader& reader) {
    std::optional<std::int64_t> read = value.isInteger() ? value.AsInt64() : ParseInt64(value.AsText());
    // Numbers written as text have been tried first, so "2" means the number 2 and a name is
    // looked up only when that fails.
    if (!read && value.isText()) read = FindEnumerator(spelling, value.AsText());
    return read ? (number = *read, true) : reader.Fail(value, "one of its choices");
}

bool ReadFloats(const Value& value, std::span<float> numbers, Reader& reader) {
    using enum Value::Kind;
    Value::Kind kind = value.kind();
    // Other kinds give 0, which matches no vector's length. A Vec2 is widened with a z of 0 below,
    // so one loop serves both lengths.
    if (numbers.size() == (kind == Vec2 ? 2 : kind == Vec3 || kind == Vector3i || kind == Vector3s ? 3 : 0)) {
        engine::Vec3 vector = kind == Vec2 ? engine::Vec3(value.AsVec2(), 0) : value.AsVec3();
        for (int axis = 0; float& number : numbers) number = vector[axis++];
    } else if (value.isNumber() && reader.isContent()) {
        // In content a single number stands for every axis: 2 read into a Vec3 gives (2, 2, 2).
        std::ranges::fill(numbers, value.AsFloat());
    } else if (value.AsArray().size() == numbers.size() && std::ranges::all_of(value.AsArray(), &Value::isNumber)) {
        for (int index = 0; float& number : numbers) number = value[index++].AsFloat();
    } else {
        return reader.Fail(value, fmt::format("a list of {} numbers", numbers.size()));
    }
    return true;
}

bool ReadRecord(const Value& value, const TypeInfo& type, void* record, Reader& reader) {
    if (value.isText()) {
        const Value* file = FindContent(value.AsText());
        return file ? ReadRecord(*file, type, record, reader) : reader.Fail(value, "a table, or a file that exists");
    }
    if (!value.isTable()) return reader.Fail(value, "a table");

    Value own = value;
    bool sound = true;
    if (value.Has("use") && !type.FindField("use")) {
        // The table or file under "use" fills the record first, so that this table's own fields
        // are read over it. A fault there is remembered but does not stop the rest.
        sound = ReadRecord(value["use"], type, record, reader);
        own.EditTable().Remove("use");
    }
    if (value.Has("type") && !type.FindField("type")) own.EditTable().Remove("type");
    // ReadFields stands before `sound`, as the other order would skip the table's own fields after
    // a fault in "use".
    return type.ReadFields(record, own.AsTable(), reader.owner()) && sound;
}

std::shared_ptr<void> ReadNewRecord(const Value& value, const TypeInfo& declared, Reader& reader) {
    bool namesType = value.Has("type") && !declared.FindField("type");
    const TypeInfo* type = namesType ? TypeInfo::Find(value["type"].AsText()) : &declared;
    if (!type || !type->IsA(declared) || !type->makeRecord) {
        reader.Fail(namesType ? value["type"] : value, fmt::format("a kind of {}", declared.name));
        return nullptr;
    }
    std::shared_ptr<void> record = type->makeRecord(nullptr);
    ReadRecord(value, *type, record.get(), reader);
    // Shares ownership of the whole record but points at its `declared` part. The caller casts
    // this void pointer straight to the declared type, so the address must already be adjusted for
    // a base that does not come first.
    return {record, type->Upcast(record.get(), declared)};
}

void RemapRecord(const TypeInfo& type, void* record, const CopyMap& copies) { type.CopyFields(record, record, copies); }

bool ReadReference(const Value& value, const std::function<bool(Referent&)>& take, Reader& reader) {
    auto carried = value.AsRecord<AnyRef>();
    // Null, or a carried reference whose target is gone, succeeds without calling `take`; the
    // caller must have cleared its output beforehand, as Codec<Ref<T>> does.
    if (value.isNull() || (carried && !*carried)) return true;
    Referent* found = carried ? carried->get() : reader.isContent() ? reader.FindObject(value) : nullptr;
    if (!found) return reader.Fail(value, "an object that exists");
    if (take(*found)) return true;

    auto* component = dynamic_cast<Component*>(found);
    if (Object* object = component ? component->object() : dynamic_cast<Object*>(found)) {
        if (take(*object)) return true;
        // The first component that `take` accepts wins, so with several of a fitting type the
        // order of the list decides.
        for (Component* sibling : object->componentList()) {
            if (take(*sibling)) return true;
        }
    }
    return reader.Fail(value, "an object with the right component");
}

Value WriteReference(AnyRef reference) {
    // A reference to something gone is written as null, which ReadReference accepts as an empty
    // one.
    return reference ? Value::Record(std::make_shared<AnyRef>(reference)) : Value();
}

}  // namespace detail
}  // namespace engine
