#include "engine/base/json.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 64;

Value FromJson(const Json& json) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_string()) return json.get<std::string>();
    if (json.is_number_unsigned() && !std::in_range<std::int64_t>(json.get<std::uint64_t>())) return json.get<double>();
    if (json.is_number_integer()) {
        auto number = json.get<std::int64_t>();
        return std::in_range<int>(number) ? Value(static_cast<int>(number)) : Value(number);
    }
    if (json.is_number()) return json.get<double>();
    if (json.is_array()) {
        Array elements;
        for (const Json& element : json) elements.push_back(FromJson(element));
        return elements;
    }
    if (json.is_object()) {
        Table table;
        for (const auto& entry : json.items()) table.Set(entry.key(), FromJson(entry.value()));
        return table;
    }
    return {};
}

// Widening 0.1f would write 0.10000000149011612.
Json FromFloat(float number) { return std::strtod(fmt::format("{}", number).c_str(), nullptr); }

template <class Vector>
Json FromVector(const Vector& vector) {
    Json json = Json::array();
    for (int axis = 0; axis < vector.length(); ++axis) json.push_back(FromFloat(vector[axis]));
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
        case Table: {
            Json json = Json::object();
            for (const auto& [key, entry] : value.AsTable()) json[key.ToString()] = ToJson(entry);
            return json;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Value> ParseJson(std::string_view text) {
    bool tooDeep = false;
    auto watchDepth = [&](int depth, Json::parse_event_t, Json&) {
        tooDeep |= depth > kMaxDepth;
        return !tooDeep;
    };
    Json json = Json::parse(text, watchDepth, false);
    if (tooDeep || json.is_discarded()) return std::nullopt;
    return FromJson(json);
}

std::string WriteJson(const Value& value) { return ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine
