/*
 * Turns engine values into tagged bytes and back. Writer walks a value tree recursively, putting a
 * tag before each payload, and Reader walks the bytes the same way, so the two Payload switches
 * must mirror each other case by case. Both count depth from 0 at the root and refuse the same
 * excess. A fault anywhere ends the whole walk: writing then restores the output to its old
 * length, and reading gives no value at all.
 */
#include "game/net/value_serializer.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/base/log.h"
#include "game/net/compact_net_vectors.h"

namespace velk {
namespace {

using engine::Array;
using engine::Bytes;
using engine::ByteView;
using engine::Table;
using engine::Value;
using Kind = Value::Kind;
using Tag = SimpleValueSerialize::Tag;

// Picks the unsigned type of the same width, which std::bit_cast requires. Sizes other than 8, 4
// and 2 fall through to one byte.
template <std::size_t Size>
using Unsigned = std::conditional_t<
    Size == 8, std::uint64_t,
    std::conditional_t<Size == 4, std::uint32_t, std::conditional_t<Size == 2, std::uint16_t, std::uint8_t>>>;

template <class T>
void PutBig(Bytes& out, T number) {
    // Going through unsigned bits lets integers and floats share one loop. The 16-bit number 258
    // is 0x0102 and goes out as 1, then 2. The shift is a signed int so that the loop can end
    // below zero.
    auto bits = std::bit_cast<Unsigned<sizeof(T)>>(number);
    for (int shift = (sizeof(T) - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void PutFloats(Bytes& out, std::initializer_list<float> floats) {
    for (float number : floats) PutBig(out, number);
}

// Appends to a buffer it does not own. After a refusal the bytes written so far are still there,
// and SimpleValueSerialize::Serialize cuts them off.
class Writer {
public:
    explicit Writer(Bytes& out) : out(out) {}

    bool Write(const Value& value, int depth) {
        // The root is at depth 0, so a value at depth 32 is still written and one at 33 is
        // refused.
        if (depth > SimpleValueSerialize::kMaxDepth)
            return Refuse("it is nested deeper than this many levels:", depth - 1);
        // A record gets the null tag and no payload, so the receiver reads a null in its place.
        Tag tag = SimpleValueSerialize::WhatType(value.kind());
        out.push_back(tag);
        return Payload(value, tag, depth);
    }

    // Returns false so that callers can return it directly. They pass the failure up without
    // logging again, which leaves one error for each refused value.
    bool Refuse(std::string_view why, long long number) {
        engine::LogError("Cannot serialize a value: {} {}", why, number);
        return false;
    }

private:
    bool Payload(const Value& value, Tag tag, int depth) {
        switch (tag) {
            case Tag::kNull: return true;
            case Tag::kBool: out.push_back(value.AsBool() ? 1 : 0); return true;
            case Tag::kByte: out.push_back(static_cast<std::uint8_t>(value.AsInt())); return true;
            // The casts in these cases set the width on the wire, as PutBig writes as many bytes
            // as its argument's type has. Without this one, an int would go out where the reader
            // takes two bytes.
            case Tag::kInt16: PutBig(out, static_cast<std::int16_t>(value.AsInt())); return true;
            case Tag::kInt32: PutBig(out, static_cast<std::int32_t>(value.AsInt())); return true;
            case Tag::kInt64: PutBig(out, value.AsInt64()); return true;
            case Tag::kFloat: PutBig(out, value.AsFloat()); return true;
            case Tag::kDouble: PutBig(out, value.AsDouble()); return true;
            case Tag::kText: return Text(value.AsText());
            case Tag::kVec2: PutFloats(out, {value.AsVec2().x, value.AsVec2().y}); return true;
            case Tag::kVec3: {
                engine::Vec3 v = value.AsVec3();
                return PutFloats(out, {v.x, v.y, v.z}), true;
            }
            case Tag::kQuat: {
                engine::Quat q = value.AsQuat();
                // The order is x, y, z, w, which the reader has to undo for a constructor that
                // takes w first.
                return PutFloats(out, {q.x, q.y, q.z, q.w}), true;
            }
            case Tag::kVector3s: {
                engine::Vector3s v = value.AsVector3s();
                for (std::int16_t part : {v.x, v.y, v.z}) PutBig(out, part);
                return true;
            }
            case Tag::kVector3i: {
                // This must stay the inverse of FromSixBytes, which Reader uses for the same tag.
                SixBytes bytes = ToSixBytes(value.AsVector3i());
                out.insert(out.end(), bytes.begin(), bytes.end());
                return true;
            }
            case Tag::kVector5b: {
                engine::Vector5b v = value.AsVector5b();
                // The cast keeps the bits: -1 goes out as 255 and is read back as -1.
                for (std::int8_t part : {v.x, v.y, v.z, v.mx, v.my}) out.push_back(static_cast<std::uint8_t>(part));
                return true;
            }
            case Tag::kTable: return TablePayload(value.AsTable(), depth);
            case Tag::kArray:
                // Two kinds share this tag. Raw bytes are stored differently in the value but
                // written in the layout of a byte array.
                return value.kind() == Kind::Bytes ? BytesPayload(value.AsBytes()) : ArrayPayload(value, depth);
        }
        return true;
    }

    bool Text(const std::string& text) {
        if (text.size() > INT32_MAX) return Refuse("a text is longer than this many bytes:", INT32_MAX);
        // The count is of bytes, not characters: a text holding only "é" in UTF-8 has a count of
        // 2.
        PutBig(out, static_cast<std::int32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
        return true;
    }

    bool Count(std::size_t count) {
        // 65535 entries pass. With 65536 the cast below would wrap to 0 and the reader would lose
        // its place, so that is refused.
        if (count > SimpleValueSerialize::kMaxCount) return Refuse("it holds more entries than", 0xFFFF);
        PutBig(out, static_cast<std::uint16_t>(count));
        return true;
    }

    bool TablePayload(const Table& table, int depth) {
        if (!Count(table.size())) return false;
        for (const Table::Entry& entry : table) {
            // Key and value both sit one level below the table, so a nested key counts towards the
            // depth limit as well.
            if (!Write(entry.key, depth + 1) || !Write(entry.value, depth + 1)) return false;
        }
        return true;
    }

    bool BytesPayload(const Bytes& bytes) {
        if (!Count(bytes.size())) return false;
        out.push_back(Tag::kByte);
        // Each byte repeats its own tag, as elements other than floats do. Three bytes therefore
        // take nine after the array tag: two for the count, one for the element tag and three
        // pairs.
        for (std::uint8_t byte : bytes) out.insert(out.end(), {Tag::kByte, byte});
        return true;
    }

    bool ArrayPayload(const Value& array, int depth) {
        if (!Count(array.size())) return false;
        Tag elementTag = SimpleValueSerialize::WhatType(array.elementKind());
        out.push_back(elementTag);
        for (const Value& element : array.AsArray()) {
            // Floats are written bare, since the element tag already names them, while other
            // elements keep their own tags. Two floats take 8 bytes after the header and two Int32
            // take 10. The tags are what lets a null stand in a typed array.
            if (elementTag == Tag::kFloat) {
                PutBig(out, element.AsFloat());
            } else if (!Write(element, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    Bytes& out;
};

/// Reads with every length checked against what is left. The first fault stops it and is kept for the log.
class Reader {
public:
    // The bytes are only viewed, so they must outlive the reader. The values it returns own their
    // data.
    explicit Reader(ByteView bytes) : bytes(bytes) {}

    std::optional<Value> Read(int depth) {
        if (depth > SimpleValueSerialize::kMaxDepth) return Fail("nested deeper than the limit");
        auto tag = Take<std::uint8_t>();
        if (!tag) return std::nullopt;
        return Payload(*tag, depth);
    }

    // `at` moves only over bytes already checked against what is left, so this subtraction cannot
    // go below zero.
    std::size_t left() const { return bytes.size() - at; }
    std::size_t position() const { return at; }
    const std::string& fault() const { return why; }

    std::nullopt_t Fail(std::string reason) {
        // Later reasons are ignored, so the log names the first fault. The nullopt result converts
        // to whichever optional the caller returns.
        if (why.empty()) why = std::move(reason);
        return std::nullopt;
    }

private:
    template <class T>
    std::optional<T> Take() {
        if (left() < sizeof(T)) return Fail("it ends inside a value"), std::optional<T>();
        using Bits = Unsigned<sizeof(T)>;
        Bits bits = 0;
        // Each step moves the earlier bytes up and adds the next one below: 1, then 2 gives 1 *
        // 256 + 2 = 258.
        for (std::size_t i = 0; i < sizeof(T); ++i) bits = static_cast<Bits>((bits << 8) | bytes[at++]);
        T value = std::bit_cast<T>(bits);
        // No place, turn, time or amount in the game is infinite or not a number; a peer that sends one is refused
        // here rather than by every receiver.
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) return Fail("a number is not finite"), std::optional<T>();
        }
        return value;
    }

    template <class T, std::size_t Count>
    std::optional<std::array<T, Count>> TakeAll() {
        std::array<T, Count> parts{};
        for (T& part : parts) {
            auto next = Take<T>();
            if (!next) return std::nullopt;
            part = *next;
        }
        return parts;
    }

    std::optional<Value> Payload(std::uint8_t tag, int depth) {
        switch (tag) {
            case Tag::kNull: return Value();
            // Only 1 reads as true; a byte of 2 gives false and not a fault.
            case Tag::kBool: return Wrap<std::uint8_t>([](std::uint8_t b) { return Value(b == 1); });
            case Tag::kByte: return Wrap<std::uint8_t>([](std::uint8_t b) { return Value(b); });
            case Tag::kInt16: return Wrap<std::int16_t>([](std::int16_t n) { return Value(n); });
            case Tag::kInt32: return Wrap<std::int32_t>([](std::int32_t n) { return Value(n); });
            case Tag::kInt64: return Wrap<std::int64_t>([](std::int64_t n) { return Value(n); });
            case Tag::kFloat: return Wrap<float>([](float n) { return Value(n); });
            case Tag::kDouble: return Wrap<double>([](double n) { return Value(n); });
            case Tag::kText: return Text();
            case Tag::kVec2: return WrapAll<float, 2>([](auto p) { return Value(engine::Vec2(p[0], p[1])); });
            case Tag::kVec3: return WrapAll<float, 3>([](auto p) { return Value(engine::Vec3(p[0], p[1], p[2])); });
            case Tag::kQuat:
                // The fourth part on the wire is w, which goes first here.
                return WrapAll<float, 4>([](auto p) { return Value(engine::Quat(p[3], p[0], p[1], p[2])); });
            case Tag::kVector3s:
                return WrapAll<std::int16_t, 3>([](auto p) {
                    engine::Vector3s v;
                    v.x = p[0], v.y = p[1], v.z = p[2];
                    return Value(v);
                });
            case Tag::kVector3i:
                return WrapAll<std::uint8_t, 6>([](auto p) { return Value(FromSixBytes<engine::Vector3i>(p)); });
            case Tag::kVector5b:
                return WrapAll<std::int8_t, 5>(
                    [](auto p) { return Value(engine::Vector5b{p[0], p[1], p[2], p[3], p[4]}); });
            case Tag::kTable: return TablePayload(depth);
            case Tag::kArray: return ArrayPayload(depth);
            default: return Fail("unknown tag " + std::to_string(tag));
        }
    }

    template <class T, class Make>
    std::optional<Value> Wrap(Make make) {
        auto number = Take<T>();
        return number ? std::optional<Value>(make(*number)) : std::nullopt;
    }
    template <class T, std::size_t Count, class Make>
    std::optional<Value> WrapAll(Make make) {
        auto parts = TakeAll<T, Count>();
        return parts ? std::optional<Value>(make(*parts)) : std::nullopt;
    }

    std::optional<Value> Text() {
        auto length = Take<std::int32_t>();
        if (!length) return std::nullopt;
        // Checked before the text is built, so a false length in a short message cannot cause a
        // large allocation. A negative length is refused here too.
        if (*length < 0 || static_cast<std::size_t>(*length) > left()) return Fail("a text is longer than the rest");
        std::string text(engine::AsText(bytes.subspan(at, *length)));
        at += *length;
        return Value(std::move(text));
    }

    std::optional<Value> TablePayload(int depth) {
        auto count = Take<std::uint16_t>();
        if (!count) return std::nullopt;
        // An entry needs at least two bytes, the tags of its key and its value. A count of 300
        // with 400 bytes left is refused before any entry is read.
        if (*count * 2u > left()) return Fail("a table counts more entries than there are bytes");
        Table table;
        for (int i = 0; i < *count; ++i) {
            auto key = Read(depth + 1);
            if (!key) return std::nullopt;
            auto value = Read(depth + 1);
            if (!value) return std::nullopt;
            table.Set(*key, *std::move(value));  // a later equal key replaces an earlier one
        }
        return Value(std::move(table));
    }

    std::optional<Value> ArrayPayload(int depth) {
        auto count = Take<std::uint16_t>();
        if (!count) return std::nullopt;
        auto elementTag = Take<std::uint8_t>();
        if (!elementTag) return std::nullopt;
        // The least an element can take: four bytes for a bare float, one tag byte for the rest.
        // Ten floats need 40 bytes. Longer elements are still checked as they are read.
        std::size_t each = *elementTag == Tag::kFloat ? 4 : 1;
        if (*count * each > left()) return Fail("an array counts more elements than there are bytes");
        // Floats leave before the loop below, which expects a tag in front of each element.
        if (*elementTag == Tag::kFloat) return Floats(*count);
        std::optional<Kind> kind = KindOf(*elementTag);
        if (!kind) return Fail("unknown element tag " + std::to_string(*elementTag));
        Array elements;
        elements.reserve(*count);
        for (int i = 0; i < *count; ++i) {
            auto element = Read(depth + 1);
            if (!element) return std::nullopt;
            // An element tag of null means that no common kind was declared, so the elements may
            // be mixed. Otherwise each must be of the declared kind or null.
            if (*kind != Kind::Null && !element->isNull() && element->kind() != *kind) {
                return Fail("an element of tag " + std::to_string(*elementTag) + " is a " +
                            std::string(element->kindName()));
            }
            // Bytes has no way to hold a null, so it is refused here before the conversion below.
            if (*kind == Kind::Byte && element->isNull()) return Fail("a byte array holds a null");
            elements.push_back(*std::move(element));
        }
        // A byte array comes back as Bytes, even when it was written from an ordinary array of
        // byte elements.
        if (*kind == Kind::Byte) {
            Bytes raw;
            for (const Value& element : elements) raw.push_back(static_cast<std::uint8_t>(element.AsInt()));
            return Value(std::move(raw));
        }
        // A typed array keeps its element kind even when it is empty.
        return *kind == Kind::Null ? Value(std::move(elements)) : Value::TypedArray(*kind, std::move(elements));
    }

    std::optional<Value> Floats(int count) {
        Array elements;
        elements.reserve(count);
        for (int i = 0; i < count; ++i) {
            std::optional<float> number = Take<float>();
            if (!number) return std::nullopt;
            elements.push_back(*number);
        }
        return Value::TypedArray(Kind::Float, std::move(elements));
    }

    static std::optional<Kind> KindOf(std::uint8_t tag) {
        // The position is the tag, so the order must follow the Tag enum: 3 gives Int32, 16 gives
        // Vector3i and 17 nothing. A new tag needs an entry here, in WhatType and in both Payload
        // switches.
        static constexpr Kind kKinds[] = {Kind::Null,   Kind::Table,    Kind::Byte,  Kind::Int32,    Kind::Text,
                                          Kind::Vec3,   Kind::Array,    Kind::Float, Kind::Int64,    Kind::Quat,
                                          Kind::Int16,  Kind::Vector3s, Kind::Vec2,  Kind::Vector5b, Kind::Bool,
                                          Kind::Double, Kind::Vector3i};
        if (tag >= std::size(kKinds)) return std::nullopt;
        return kKinds[tag];
    }

    ByteView bytes;
    std::size_t at = 0;
    // Stays empty until the first fault.
    std::string why;
};

}  // namespace

// The mapping is not reversible for every kind: Array and Bytes share a tag, and so do Null and
// Record.
SimpleValueSerialize::Tag SimpleValueSerialize::WhatType(Kind kind) {
    switch (kind) {
        case Kind::Table: return kTable;
        case Kind::Byte: return kByte;
        case Kind::Int32: return kInt32;
        case Kind::Text: return kText;
        case Kind::Vec3: return kVec3;
        case Kind::Array:
        case Kind::Bytes: return kArray;
        case Kind::Float: return kFloat;
        case Kind::Int64: return kInt64;
        case Kind::Quat: return kQuat;
        case Kind::Int16: return kInt16;
        case Kind::Vector3s: return kVector3s;
        case Kind::Vec2: return kVec2;
        case Kind::Vector5b: return kVector5b;
        case Kind::Bool: return kBool;
        case Kind::Double: return kDouble;
        case Kind::Vector3i: return kVector3i;
        case Kind::Null:
        case Kind::Record: return kNull;
    }
    return kNull;
}

bool SimpleValueSerialize::Serialize(Bytes& out, const Value& value) {
    std::size_t start = out.size();
    if (Writer(out).Write(value, 0)) return true;
    // Removes the partly written value but keeps what the buffer held before the call.
    out.resize(start);
    return false;
}

std::optional<Bytes> SimpleValueSerialize::Serialize(const Value& value) {
    Bytes out;
    return Serialize(out, value) ? std::optional<Bytes>(std::move(out)) : std::nullopt;
}

std::optional<Value> SimpleValueSerialize::Deserialize(ByteView bytes) {
    Reader reader(bytes);
    std::optional<Value> value = reader.Read(0);
    // One value must use up the input. An Int32 takes five bytes, so a sixth byte after it makes
    // the whole message damaged, and the value already read is discarded.
    if (value && reader.left() > 0) value = reader.Fail(std::to_string(reader.left()) + " bytes follow the value");
    if (!value) engine::LogError("Dropped a damaged value of {} bytes: {}", bytes.size(), reader.fault());
    return value;
}

}  // namespace velk
