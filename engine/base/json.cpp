/*
 * Turns JSON text into a Value and back, and measures such text without parsing it. ParseJson lets
 * the library's parser drive ValueBuilder, which keeps a stack of open containers and puts each
 * finished one into its parent. WriteJson goes the other way: ToJson builds a library document
 * recursively, which is then dumped as text.
 */
#include "engine/base/json.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// A container opened inside 64 others is refused; the false that Open returns stops the parser,
// and ParseJson gives nothing.
constexpr std::size_t kMaxDepth = 64;

/// Builds the Value straight from the parser's events, with no document between: the library's ordered object
/// searches its keys linearly on every insert, which a hostile text of many keys turns quadratic. A key that comes
/// twice keeps its first place and its last value, as before.
class ValueBuilder {
public:
    std::optional<Value> result;

    bool null() { return Put(Value()); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t number) {
        return Put(std::in_range<int>(number) ? Value(static_cast<int>(number)) : Value(number));
    }
    bool number_unsigned(Json::number_unsigned_t number) {
        // The parser reports whole numbers without a minus here. Those beyond int64, such as
        // 9223372036854775808, become double and may lose their last digits.
        if (!std::in_range<std::int64_t>(number)) return Put(static_cast<double>(number));
        return number_integer(static_cast<std::int64_t>(number));
    }
    bool number_float(Json::number_float_t number, const Json::string_t&) { return Put(number); }
    bool string(Json::string_t& text) { return Put(std::move(text)); }
    bool binary(Json::binary_t&) { return false; }  // JSON text has none
    bool start_object(std::size_t) { return Open(false); }
    bool key(Json::string_t& key) {
        // The key waits in its own container until Put receives the value, so keys of nested
        // objects don't disturb it.
        open.back().key = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    // Returning false makes sax_parse report failure, where the library's ordinary parsing would
    // throw.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    struct Container {
        bool array = false;
        Array elements;
        Table entries;
        std::string key;
    };

    // Every value ends up here: without an open container it is the result, otherwise it joins the
    // innermost one.
    bool Put(Value value) {
        if (open.empty()) {
            result = std::move(value);
        } else if (Container& into = open.back(); into.array) {
            into.elements.push_back(std::move(value));
        } else {
            into.entries.Set(Value(std::move(into.key)), std::move(value));
        }
        return true;
    }
    bool Open(bool array) {
        if (open.size() >= kMaxDepth) return false;
        open.push_back({.array = array});
        return true;
    }
    bool Close() {
        // The container must leave the stack before Put runs, because Put adds to whatever is on
        // top, which has to be the parent.
        Container done = std::move(open.back());
        open.pop_back();
        return done.array ? Put(std::move(done.elements)) : Put(std::move(done.entries));
    }

    std::vector<Container> open;
};

// Widening 0.1f would write 0.10000000149011612.
Json FromFloat(float number) { return std::strtod(fmt::format("{}", number).c_str(), nullptr); }

template <class Vector>
Json FromVector(const Vector& vector) {
    Json json = Json::array();
    for (int axis = 0; axis < vector.length(); ++axis) json.push_back(FromFloat(vector[axis]));
    return json;
}

Json ToJson(const Value& value);

/// Keys that write alike (5 and "5") share one member, in the first one's place with the last one's value. The
/// library's ordered object finds a member by searching from the front, so a large table finds its own members by
/// hash.
Json TableToJson(const engine::Table& table) {
    constexpr std::size_t kSearchedUpTo = 16;
    Json json = Json::object();
    if (table.size() <= kSearchedUpTo) {
        for (const auto& [key, entry] : table) json[key.ToString()] = ToJson(entry);
        return json;
    }
    // Appending to the object's underlying sequence skips the library's search by key, so the map
    // below has to keep the names unique.
    Json::object_t& members = json.get_ref<Json::object_t&>();
    std::unordered_map<std::string, std::size_t> positions;
    for (const auto& [key, entry] : table) {
        std::string name = key.ToString();
        // The size before appending is the new member's position. If 5 took position 0, a later
        // "5" finds 0 and overwrites that value.
        auto [found, fresh] = positions.try_emplace(name, members.size());
        if (fresh) {
            members.emplace_back(std::move(name), ToJson(entry));
        } else {
            members.begin()[static_cast<std::ptrdiff_t>(found->second)].second = ToJson(entry);
        }
    }
    return json;
}

Json ToJson(const Value& value) {
    using enum Value::Kind;
    switch (value.kind()) {
        case Null:
        case Record: return nullptr;
        case Bool: return value.AsBool();
        case Byte:
        case Int16:
        case Int32:
        case Int64: return value.AsInt64();
        case Float: return FromFloat(value.AsFloat());
        case Double: return value.AsDouble();
        case Text: return value.AsText();
        case Vec2: return FromVector(value.AsVec2());
        case Vec3:
        case Vector3i:
        // Integer vectors also pass through FromFloat, so a component of 3 is written as 3.0.
        case Vector3s: return FromVector(value.AsVec3());
        case Quat: return FromVector(value.AsQuat());
        case Vector5b: {
            auto packed = value.AsVector5b();
            return {packed.x, packed.y, packed.z, packed.mx, packed.my};
        }
        case Bytes: return value.AsBytes();
        case Array: {
            Json json = Json::array();
            for (const Value& element : value.AsArray()) json.push_back(ToJson(element));
            return json;
        }
        case Table: return TableToJson(value.AsTable());
    }
    return nullptr;
}

}  // namespace

std::optional<Value> ParseJson(std::string_view text) {
    ValueBuilder builder;
    if (!Json::sax_parse(text, &builder)) return std::nullopt;
    return std::move(builder.result);
}

// A container counts one when it opens, for its first element, and one more for each comma.
// {"a":[1,2]} counts 1 for the brace, 1 for the bracket and 1 for the comma: 3 members, depth 2.
JsonSize MeasureJson(std::string_view text) {
    JsonSize size;
    std::size_t depth = 0;
    bool inText = false, escaped = false;
    for (char c : text) {
        if (inText) {
            // The character after a backslash is skipped, so an escaped quote doesn't end the text
            // and brackets inside it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        switch (c) {
            case '"': inText = true; break;
            case '{':
            case '[':
                ++size.members;
                size.depth = std::max(size.depth, ++depth);
                break;
            case '}':
            case ']':
                // Surplus closing brackets in malformed text must not take the unsigned depth
                // below zero.
                if (depth > 0) --depth;
                break;
            case ',':
                if (depth > 0) ++size.members;
                break;
            default: break;
        }
    }
    return size;
}

// An indent of -1 writes one line, and characters outside ASCII stay unescaped. Invalid UTF-8 is
// replaced with U+FFFD; the default handler would throw.
std::string WriteJson(const Value& value) { return ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine
