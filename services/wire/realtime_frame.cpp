/*
 * Converts between engine values and the bytes of a realtime frame: one code byte, then a tagged
 * value that has to be a table. Writing walks the value recursively and appends to one buffer.
 * Reading runs a cursor over the bytes, and the first read that fails fails the whole frame, so no
 * partly read value reaches the caller. Both directions share the tags and the little-endian
 * layout, so a change to one needs the same change in the other.
 */
#include "services/wire/realtime_frame.h"

#include <bit>
#include <cstring>

namespace services::wire {
namespace {

using engine::Value;
using Kind = engine::Value::Kind;

// The position in this list is the byte on the wire, from Null as 0 to Table as 12. Inserting or
// reordering names changes the format.
enum Tag : std::uint8_t { Null, False, True, Byte, Int16, Int32, Int64, Float, Double, Text, Bytes, Array, Table };

template <class T>
void Put(engine::Bytes& out, T value) {
    // The value's memory is copied as it stands, so the host's byte order is the wire's;
    // Reader::Get relies on the same.
    static_assert(std::endian::native == std::endian::little);
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.insert(out.end(), raw, raw + sizeof(T));
}

// Serves texts and byte strings alike, which differ only in the tag: "rpcs" becomes 9, then 4 0 0
// 0, then its four letters. Table keys are not written through this, having no tag and a 16-bit
// length.
void PutText(engine::Bytes& out, Tag tag, std::string_view text) {
    out.push_back(tag);
    Put(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

bool IsCode(std::uint8_t code) { return (code >= 1 && code <= 10) || (code >= 64 && code <= 75); }

// A cursor over bytes that it does not own; what it reads is copied out. The position never passes
// the end, so the subtraction that gives the bytes left cannot wrap around.
class Reader {
public:
    explicit Reader(engine::ByteView bytes) : bytes(bytes) {}

    bool AtEnd() const { return position == bytes.size(); }

    template <class T>
    bool Get(T& value) {
        if (bytes.size() - position < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + position, sizeof(T));
        position += sizeof(T);
        return true;
    }

    bool GetText(std::size_t length, std::string& text) {
        // Checked before the text is assigned, so a false length cannot cause a large allocation.
        if (bytes.size() - position < length) return false;
        text.assign(reinterpret_cast<const char*>(bytes.data()) + position, length);
        position += length;
        return true;
    }

    // Every element takes at least one byte, so a count beyond the bytes left is a lie.
    bool GetCount(std::uint32_t& count) { return Get(count) && count <= bytes.size() - position; }

    // On failure the cursor may already stand past the tag or part of the value, so the caller has
    // to give up rather than try again.
    bool GetValue(Value& value, int depth) {
        std::uint8_t tag = 0;
        if (!Get(tag)) return false;
        switch (tag) {
            case Null: value = Value(); return true;
            case False: value = false; return true;
            case True: value = true; return true;
            case Byte: return GetPlain<std::uint8_t>(value);
            case Int16: return GetPlain<std::int16_t>(value);
            case Int32: return GetPlain<std::int32_t>(value);
            case Int64: return GetPlain<std::int64_t>(value);
            case Float: return GetPlain<float>(value);
            case Double: return GetPlain<double>(value);
            case Text: {
                std::uint32_t length = 0;
                std::string text;
                if (!Get(length) || !GetText(length, text)) return false;
                value = std::move(text);
                return true;
            }
            case Bytes: {
                std::uint32_t length = 0;
                if (!Get(length) || length > bytes.size() - position) return false;
                value = engine::Bytes(bytes.begin() + position, bytes.begin() + position + length);
                position += length;
                return true;
            }
            // The frame's own table is read at depth 0 and its entries at depth 1. A container met
            // at kMaxValueDepth is refused, which bounds the recursion whatever the bytes say.
            case Array: return depth < kMaxValueDepth && GetArray(value, depth + 1);
            case Table: return depth < kMaxValueDepth && GetTable(value, depth + 1);
            // The length of an unknown value cannot be told, so it cannot be skipped.
            default: return false;
        }
    }

private:
    template <class T>
    bool GetPlain(Value& value) {
        // T settles both how many bytes are taken and which conversion to Value is used.
        T plain{};
        if (!Get(plain)) return false;
        value = plain;
        return true;
    }

    bool GetArray(Value& value, int depth) {
        std::uint32_t count = 0;
        if (!GetCount(count)) return false;
        // Grown as elements are read, so that a frame that fails half-way has allocated no more than it held.
        engine::Array elements;
        for (std::uint32_t i = 0; i < count; ++i) {
            Value element;
            if (!GetValue(element, depth)) return false;
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
        return true;
    }

    bool GetTable(Value& value, int depth) {
        std::uint32_t count = 0;
        if (!GetCount(count) || count > kMaxTableEntries) return false;
        engine::Table table;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t length = 0;
            std::string key;
            Value entry;
            if (!Get(length) || !GetText(length, key) || !GetValue(entry, depth)) return false;
            // A repeated key fails the frame instead of replacing the earlier entry.
            if (table.Has(key)) return false;
            table.Set(std::move(key), std::move(entry));
        }
        value = std::move(table);
        return true;
    }

    engine::ByteView bytes;
    std::size_t position = 0;
};

}  // namespace

void WriteRealtimeValue(engine::Bytes& out, const Value& value) {
    switch (value.kind()) {
        case Kind::Bool: out.push_back(value.AsBool() ? True : False); return;
        case Kind::Byte: out.push_back(Byte), Put(out, static_cast<std::uint8_t>(value.AsInt())); return;
        case Kind::Int16: out.push_back(Int16), Put(out, static_cast<std::int16_t>(value.AsInt())); return;
        case Kind::Int32: out.push_back(Int32), Put(out, static_cast<std::int32_t>(value.AsInt())); return;
        case Kind::Int64: out.push_back(Int64), Put(out, value.AsInt64()); return;
        case Kind::Float: out.push_back(Float), Put(out, value.AsFloat()); return;
        case Kind::Double: out.push_back(Double), Put(out, value.AsDouble()); return;
        case Kind::Text: PutText(out, Text, value.AsText()); return;
        case Kind::Bytes: PutText(out, Bytes, engine::AsText(value.AsBytes())); return;
        case Kind::Array:
            out.push_back(Array);
            Put(out, static_cast<std::uint32_t>(value.size()));
            for (const Value& element : value.AsArray()) WriteRealtimeValue(out, element);
            return;
        case Kind::Table: {
            // The count goes out ahead of the entries, so they are gone through twice. This
            // condition has to match the one that skips entries below, or the reader would take
            // the wrong number of them. Entries whose key is no text, or is longer than its 16-bit
            // length can tell, are left out silently.
            std::uint32_t count = 0;
            for (const auto& entry : value.AsTable())
                count += entry.key.isText() && entry.key.AsText().size() <= 0xFFFF;
            out.push_back(Table);
            Put(out, count);
            for (const auto& [key, entry] : value.AsTable()) {
                if (!key.isText() || key.AsText().size() > 0xFFFF) continue;
                Put(out, static_cast<std::uint16_t>(key.AsText().size()));
                out.insert(out.end(), key.AsText().begin(), key.AsText().end());
                WriteRealtimeValue(out, entry);
            }
            return;
        }
        // Any kind not named above is written as null.
        default: out.push_back(Null); return;
    }
}

engine::Bytes WriteRealtimeFrame(RealtimeCode code, const Value& parameters) {
    engine::Bytes out{static_cast<std::uint8_t>(code)};
    // Parameters that are no table become an empty one, since ReadRealtimeFrame refuses anything
    // else at the top. Such a frame is six bytes: the code, 12 and a count of four zero bytes.
    WriteRealtimeValue(out, parameters.isTable() ? parameters : Value(engine::Table{}));
    return out;
}

// Each event has to be one complete value as WriteRealtimeValue writes it, tag included, because
// its bytes are joined on unread as an element of "a". The pointers must not be null.
engine::Bytes WriteRealtimeBatch(int roomId, std::int64_t time, std::span<const engine::Bytes* const> events) {
    // Written with an empty "a", which as the last entry of the last table ends the frame in its count.
    Value head = engine::Table{
        {"cmd", "rpcs"}, {"room", roomId}, {"params", engine::Table{{"t", time}, {"a", engine::Array{}}}}};
    engine::Bytes out = WriteRealtimeFrame(RealtimeCode::ExtensionResponse, head);
    auto count = static_cast<std::uint32_t>(events.size());
    // Overwrites the last four bytes, the zero count of "a", so that three events make it 3 0 0 0.
    // This holds only while "params" stays the last entry of the head and "a" the last of
    // "params".
    std::memcpy(out.data() + out.size() - sizeof(count), &count, sizeof(count));
    std::size_t size = out.size();
    for (const engine::Bytes* event : events) size += event->size();
    out.reserve(size);
    for (const engine::Bytes* event : events) out.insert(out.end(), event->begin(), event->end());
    return out;
}

std::optional<RealtimeFrame> ReadRealtimeFrame(engine::ByteView bytes) {
    // The size is tested first, so that bytes[0] exists, and the code before it is cast to
    // RealtimeCode.
    if (bytes.empty() || bytes.size() > kMaxRealtimeFrame || !IsCode(bytes[0])) return std::nullopt;
    Reader reader(bytes.subspan(1));
    RealtimeFrame frame{static_cast<RealtimeCode>(bytes[0])};
    // Bytes left over after the table also fail the frame.
    if (!reader.GetValue(frame.parameters, 0) || !frame.parameters.isTable() || !reader.AtEnd()) return std::nullopt;
    return frame;
}

}  // namespace services::wire
