/*
 * Reads and writes keyed records as JSON, and looks their values up by key without regard to ASCII
 * letter case. A record has declared fields, which its `Properties()` describes, and two open
 * lists, `texts` and `objects`, for the other keys. `fromJson` sends each value to the matching
 * field first and otherwise to `put` or `putObj`; `toJson` writes the fields, then the two lists.
 * `get` turns whatever it finds into text, and the typed forms of `get` parse that text. A
 * `PubProperty` points into the record it came from, so it must not outlive that record.
 */
#include "game/platform/pub_records.h"

#include <cmath>
#include <limits>

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/base/value.h"

namespace velk {
namespace {

using engine::Value;

// Folds only A to Z, whatever the locale, so "UserId" equals "userid" while bytes outside ASCII
// must match exactly. The length test first also keeps `second[i]` in range.
bool SameKey(std::string_view first, std::string_view second) {
    if (first.size() != second.size()) return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(first[i]) != lower(second[i])) return false;
    }
    return true;
}

// A linear search that gives the first match or `end()`. Since `put` and `putObj` both search
// before they append, neither list gets two keys that differ only in case.
template <class Entries>
auto FindKey(Entries& entries, std::string_view key) {
    return std::ranges::find_if(entries, [key](const auto& entry) { return SameKey(entry.first, key); });
}

/// A JSON value's text: a string's characters, a number's shortest decimal form, "True" or "False".
std::string TextOf(const Value& value) {
    if (value.isBool()) return value.AsBool() ? "True" : "False";
    if (value.isText()) return value.AsText();
    if (value.isInteger()) return std::to_string(value.AsInt64());
    return value.ToString();
}

// Rounds toward zero and holds the result in range: 3.9 gives 3, -3.9 gives -3 and 3e9 gives
// 2147483647. NaN and the infinities are taken out first, since converting NaN to int is
// undefined; an infinity therefore gives 0, not a limit.
int ClampToInt(double number) {
    if (!std::isfinite(number)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(number, kLow, kHigh)));
}

/// A number, or a text that reads as one; 0 for anything else.
std::optional<int> NumberOf(const Value& value) {
    if (value.isNumber()) return ClampToInt(value.AsDouble());
    if (value.isText()) {
        if (std::optional<int> whole = engine::ParseInt(engine::Trim(value.AsText()))) return whole;
        // Text that does not parse as a whole number is tried as a double, then truncated and
        // clamped like a JSON number.
        if (std::optional<double> number = engine::ParseDouble(engine::Trim(value.AsText()))) {
            return ClampToInt(*number);
        }
    }
    // None leaves the choice to the caller: `Assign` stores 0, `ListOf` drops the element and the
    // int form of `get` returns its fallback.
    return std::nullopt;
}

// Only the number 1 counts as true, so 2 is false. Text must be "1" or "true" in any case, which
// also accepts the "True" that `TextOf` writes; there is no trimming, and everything else, null
// included, is false.
bool FlagOf(const Value& value) {
    if (value.isBool()) return value.AsBool();
    if (value.isNumber()) return value.AsDouble() == 1;
    return value.isText() && (value.AsText() == "1" || SameKey(value.AsText(), "true"));
}

Value ParsedOrNull(const std::string& json) {
    std::optional<Value> parsed = engine::ParseJson(json);
    return parsed ? *parsed : Value();
}

// Builds real JSON values, unlike `listToString`. A nested record is written to JSON and parsed
// again, so that it nests as an object instead of as quoted text. A null record inside a list
// keeps its place as null.
Value ObjectValue(const PubObject& object) {
    return std::visit(
        [](const auto& held) -> Value {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::shared_ptr<PubParam>>) {
                return held ? ParsedOrNull(held->toJson()) : Value();
            } else {
                engine::Array elements;
                for (const auto& element : held) {
                    using Element = std::decay_t<decltype(element)>;
                    if constexpr (std::is_same_v<Element, std::shared_ptr<PubParam>>) {
                        elements.push_back(element ? ParsedOrNull(element->toJson()) : Value());
                    } else if constexpr (std::is_same_v<Element, std::string>) {
                        elements.emplace_back(element);
                    } else {
                        elements.emplace_back(static_cast<Element>(element));
                    }
                }
                return Value(std::move(elements));
            }
        },
        object);
}

/// The list that an array's first element decides; none for an empty array or one of another kind.
std::optional<PubObject> ListOf(const engine::Array& elements) {
    if (elements.empty()) return std::nullopt;
    const Value& first = elements.front();
    // Text first makes a text list: numbers and flags are turned into text and tables into their
    // JSON, while arrays and nulls are dropped. So ["a", 1, null, {"b":2}] gives three elements:
    // a, 1 and the JSON of the table.
    if (first.isText()) {
        std::vector<std::string> list;
        for (const Value& element : elements) {
            if (element.isTable()) {
                list.push_back(engine::WriteJson(element));
            } else if (!element.isArray() && !element.isNull()) {
                list.push_back(TextOf(element));
            }
        }
        return list;
    }
    if (first.isNumber()) {
        // The first number alone decides between doubles and ints. [1.5, 2] keeps 1.5 and 2 as
        // doubles, but [1, 2.5] becomes the ints 1 and 2. Elements that give no number are
        // dropped, so positions can shift.
        if (engine::Contains(TextOf(first), ".")) {
            std::vector<double> list;
            for (const Value& element : elements) {
                if (element.isNumber()) list.push_back(element.AsDouble());
                if (element.isText()) {
                    if (auto number = engine::ParseDouble(element.AsText())) list.push_back(*number);
                }
            }
            return list;
        }
        std::vector<int> list;
        for (const Value& element : elements) {
            if (std::optional<int> number = NumberOf(element)) list.push_back(*number);
        }
        return list;
    }
    if (first.isBool()) {
        // Numbers and texts pass through `FlagOf`, so [true, 0, "1"] gives true, false, true;
        // nulls, arrays and tables are dropped.
        std::vector<bool> list;
        for (const Value& element : elements) {
            if (element.isBool() || element.isNumber() || element.isText()) list.push_back(FlagOf(element));
        }
        return list;
    }
    if (first.isTable()) {
        std::vector<std::shared_ptr<PubParam>> list;
        for (const Value& element : elements) {
            if (element.isTable()) list.push_back(std::make_shared<PubParam>(engine::WriteJson(element)));
        }
        return list;
    }
    return std::nullopt;
}

// Overwrites a declared field. An array given to a text field leaves an empty text, and a value
// that gives no number leaves 0 in an int field. A record field gets a newly made record, so
// nothing of the previous one is merged in.
void Assign(PubProperty& property, const Value& value) {
    switch (property.kind) {
        case PubProperty::Kind::Text:
            *property.text = value.isTable() ? engine::WriteJson(value) : value.isArray() ? "" : TextOf(value);
            break;
        case PubProperty::Kind::Int: *property.number = NumberOf(value).value_or(0); break;
        case PubProperty::Kind::Record:
            property.fillRecord(value.isTable() ? engine::WriteJson(value) : TextOf(value));
            break;
    }
}

PubProperty TextProperty(std::string_view name, std::optional<std::string>& field) {
    return {.name = name, .kind = PubProperty::Kind::Text, .text = &field};
}

PubProperty IntProperty(std::string_view name, int& field) {
    return {.name = name, .kind = PubProperty::Kind::Int, .number = &field};
}

// Both lambdas hold the field by reference: reading sees the pointer as it is at the time of the
// call, and filling replaces it. A null pointer reads as none, which `toJson` leaves out.
template <class Record>
PubProperty RecordProperty(std::string_view name, std::shared_ptr<Record>& field) {
    return {.name = name,
            .kind = PubProperty::Kind::Record,
            .recordJson = [&field]() -> std::optional<std::string> {
                if (!field) return std::nullopt;
                return field->toJson();
            },
            .fillRecord = [&field](std::string_view json) { field = std::make_shared<Record>(json); }};
}

/// Its text, or none when null.
std::optional<std::string> PropertyText(const PubProperty& property) {
    switch (property.kind) {
        case PubProperty::Kind::Text: return *property.text;
        case PubProperty::Kind::Int: return std::to_string(*property.number);
        case PubProperty::Kind::Record: return property.recordJson();
    }
    return std::nullopt;
}

}  // namespace

// None as the value removes the key. Replacing keeps the first spelling: after `put("UID", "1")`
// and `put("uid", "2")` the list holds "UID" with "2". The returned reference allows chained
// calls.
PubEntity& PubEntity::put(std::string_view key, std::optional<std::string> value) {
    auto found = FindKey(texts, key);
    if (!value) {
        if (found != texts.end()) texts.erase(found);
    } else if (found != texts.end()) {
        found->second = std::move(*value);
    } else {
        texts.emplace_back(std::string(key), std::move(*value));
    }
    return *this;
}

// Works as `put` does, but on `objects` alone. A text stored under the same key stays, and `get`
// finds that text first.
PubEntity& PubEntity::putObj(std::string_view key, std::optional<PubObject> value) {
    auto found = FindKey(objects, key);
    if (!value) {
        if (found != objects.end()) objects.erase(found);
    } else if (found != objects.end()) {
        found->second = std::move(*value);
    } else {
        objects.emplace_back(std::string(key), std::move(*value));
    }
    return *this;
}

// Searches in a fixed order: `texts`, a field with exactly this name, fields that differ in case,
// then `objects`. An entry in `texts` therefore hides a field of the same name.
std::optional<std::string> PubEntity::get(std::string_view key) {
    if (auto found = FindKey(texts, key); found != texts.end()) return found->second;
    std::vector<PubProperty> properties = Properties();
    if (!key.empty()) {
        for (const PubProperty& property : properties) {
            // An exact match ends the search even when the field is null, so `objects` is not
            // consulted; the loop below passes over null fields and goes on.
            if (property.name == key) return PropertyText(property);
        }
    }
    for (const PubProperty& property : properties) {
        if (!SameKey(property.name, key)) continue;
        if (std::optional<std::string> text = PropertyText(property)) return text;
    }
    if (auto found = FindKey(objects, key); found != objects.end()) {
        if (const auto* record = std::get_if<std::shared_ptr<PubParam>>(&found->second)) {
            return *record ? std::optional((*record)->toJson()) : std::nullopt;
        }
        return listToString(found->second);
    }
    return std::nullopt;
}

// The fallback stands in only for a missing value; a stored empty text is returned as it is.
template <>
std::string PubEntity::get(std::string_view key, std::string fallback) {
    return get(key).value_or(std::move(fallback));
}

// The fallback serves both a missing key and text that gives no number. An int field always has a
// text, so its own value, even 0, comes back instead of the fallback.
template <>
int PubEntity::get(std::string_view key, int fallback) {
    std::optional<std::string> text = get(key);
    if (!text) return fallback;
    return NumberOf(Value(*text)).value_or(fallback);
}

template <>
double PubEntity::get(std::string_view key, double fallback) {
    std::optional<std::string> text = get(key);
    if (!text) return fallback;
    return engine::ParseDouble(engine::Trim(*text)).value_or(fallback);
}

// The fallback is for a missing key only. Text that is present but not recognised, such as "yes",
// gives false even when the fallback is true.
template <>
bool PubEntity::get(std::string_view key, bool fallback) {
    std::optional<std::string> text = get(key);
    if (!text) return fallback;
    return FlagOf(Value(*text));
}

// Null text and record fields are left out, while int fields are written even when 0. Entries of
// `texts` are written as JSON strings, so a number that `fromJson` put there comes out quoted: 5
// is stored as "5".
std::string PubEntity::toJson() {
    engine::Table json;
    for (const PubProperty& property : Properties()) {
        std::optional<std::string> text = PropertyText(property);
        if (!text) continue;
        switch (property.kind) {
            case PubProperty::Kind::Text: json.Set(Value(property.name), Value(*text)); break;
            case PubProperty::Kind::Int: json.Set(Value(property.name), Value(*property.number)); break;
            case PubProperty::Kind::Record: json.Set(Value(property.name), ParsedOrNull(*text)); break;
        }
    }
    for (const auto& [key, text] : texts) json.Set(Value(key), Value(text));
    for (const auto& [key, object] : objects) json.Set(Value(key), ObjectValue(object));
    return engine::WriteJson(Value(std::move(json)));
}

// Adds to what the record already holds: keys absent from the JSON, and keys whose value is null,
// keep their present values. Text that does not parse to an object changes nothing.
void PubEntity::fromJson(std::string_view json) {
    // The shortest object, "{}", has two characters.
    if (json.size() <= 1) return;
    std::optional<Value> parsed = engine::ParseJson(json);
    if (!parsed || !parsed->isTable()) return;
    // Fetched once for the whole loop; the pointers stay good because `Assign` changes the fields
    // in place and the record itself does not move.
    std::vector<PubProperty> properties = Properties();
    for (const auto& [keyValue, value] : parsed->AsTable()) {
        if (value.isNull()) continue;
        const std::string& key = keyValue.AsText();
        auto property = std::ranges::find_if(properties, [&](const PubProperty& p) { return SameKey(p.name, key); });
        if (property != properties.end()) {
            Assign(*property, value);
        } else if (value.isTable()) {
            putObj(key, std::make_shared<PubParam>(engine::WriteJson(value)));
        } else if (value.isArray()) {
            // An empty array, or one that starts with null or another array, yields no list, so
            // the key is not stored and an earlier entry under it remains.
            if (std::optional<PubObject> list = ListOf(value.AsArray())) putObj(key, std::move(*list));
        } else {
            put(key, TextOf(value));
        }
    }
}

// Makes display text, not JSON: strings are not quoted and flags read True or False, so the texts
// a and b give [a,b]. A single record adds no elements and gives "[]", which is why `get` handles
// that case before calling here.
std::string listToString(const PubObject& list) {
    std::vector<std::string> elements;
    std::visit(
        [&elements](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::shared_ptr<PubParam>>) {
                return;
            } else {
                for (const auto& element : held) {
                    using Element = std::decay_t<decltype(element)>;
                    if constexpr (std::is_same_v<Element, std::shared_ptr<PubParam>>) {
                        elements.push_back(element ? element->toJson() : "null");
                    } else if constexpr (std::is_same_v<Element, std::string>) {
                        elements.push_back(element);
                    } else if constexpr (std::is_same_v<Element, double>) {
                        elements.push_back(TextOf(Value(element)));
                    } else if constexpr (std::is_same_v<Element, int>) {
                        elements.push_back(std::to_string(element));
                    } else {
                        elements.push_back(element ? "True" : "False");
                    }
                }
            }
        },
        list);
    return "[" + engine::Join(elements, ",") + "]";
}

// Text that does not open with a brace is kept whole through `putResult`, so a plain answer is not
// lost. The test looks at the very first character, so leading white space also leads there. Text
// that opens with a brace but does not parse is dropped by the base version.
void PubParam::fromJson(std::string_view json) {
    if (json.size() > 1 && json.front() == '{') {
        // The qualified name is needed: a plain `fromJson` would call this same function again
        // without end.
        PubEntity::fromJson(json);
    } else if (!json.empty()) {
        putResult(json);
    }
}

// Listing a field here is enough for `get`, `toJson` and `fromJson` to handle it. The name is the
// key as written out; reading accepts it in any letter case.
std::vector<PubProperty> PubResult::Properties() {
    return {IntProperty("code", code), TextProperty("msg", msg), RecordProperty("data", data)};
}

std::vector<PubProperty> PubUser::Properties() { return {TextProperty("uid", uid), TextProperty("name", name)}; }

// `roleLevel` is a text field, so a JSON number 12 is held as "12" and written back as a quoted
// string.
std::vector<PubProperty> PubRole::Properties() {
    return {TextProperty("roleId", roleId), TextProperty("roleName", roleName), TextProperty("roleLevel", roleLevel),
            TextProperty("serverId", serverId), TextProperty("serverName", serverName)};
}

std::vector<PubProperty> OauthInfo::Properties() {
    return {IntProperty("code", code), TextProperty("msg", msg), RecordProperty("content", content)};
}

// Every field is text, `price` and `productCount` included. The int and double forms of `get`
// parse them on request, and a field left null is absent from the JSON.
std::vector<PubProperty> ProductInfo::Properties() {
    return {TextProperty("price", price),
            TextProperty("productId", productId),
            TextProperty("productName", productName),
            TextProperty("productDesc", productDesc),
            TextProperty("productCount", productCount),
            TextProperty("rate", rate),
            TextProperty("coinName", coinName),
            TextProperty("uid", uid),
            TextProperty("serverId", serverId),
            TextProperty("roleId", roleId),
            TextProperty("roleName", roleName),
            TextProperty("roleLevel", roleLevel),
            TextProperty("callbackInfo", callbackInfo)};
}

}  // namespace velk
