/*
 * Turns the layout of the on-screen controls into a compact byte record, kept as Base64 text in
 * the preferences, and back. Write collects the entries and passes them through Encode; Read goes
 * through _Read, which fetches and decodes the text, to Apply, which moves the controls. Entries
 * carry no index, so both directions have to walk the same control list in the same order. Reader
 * checks the remaining length before it takes bytes and throws ReadError, which Read turns into a
 * warning.
 */
#include "game/hud/menus/controls_config.h"

#include <bit>
#include <cstring>

#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/widgets/ui_root.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

// Lowest byte first, whatever the machine's own order: kMagic goes out as CD 3B AA CF.
void PutU32(engine::Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutI16(engine::Bytes& out, std::int16_t value) {
    // Goes through the unsigned type so that the shift works on plain bits: -2 becomes FE FF.
    auto bits = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(bits));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
}

// Writes the length in groups of seven bits, lowest first, with the top bit set while more follow:
// 300 becomes AC 02. An empty name still gets one zero byte, which Name needs to read.
void PutName(engine::Bytes& out, const std::string& name) {
    std::size_t length = name.size();
    do {
        auto group = static_cast<std::uint8_t>(length & 0x7f);
        length >>= 7;
        out.push_back(length ? static_cast<std::uint8_t>(group | 0x80) : group);
    } while (length);
    out.insert(out.end(), name.begin(), name.end());
}

class Reader {
public:
    explicit Reader(engine::ByteView bytes) : bytes(bytes) {}

    // Apply sets this back to 0 when a record turns out to lack the leading word.
    std::size_t at = 0;

    void Need(std::size_t count) const {
        // The position never passes the end, so the subtraction cannot wrap, while at + count
        // could for a huge count.
        if (bytes.size() - at < count) throw ControlsConfig::ReadError("the record ends inside an entry");
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at++]) << (8 * i);
        return value;
    }
    std::int16_t I16() {
        Need(2);
        auto value = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        return static_cast<std::int16_t>(value);
    }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Name() {
        std::size_t length = 0;
        for (int shift = 0;; shift += 7) {
            Need(1);
            // Five groups are accepted, at shifts 0 to 28; a sixth is refused, which also keeps
            // the shift within bounds.
            if (shift > 28) throw ControlsConfig::ReadError("a name's length runs on");
            std::uint8_t group = bytes[at++];
            length |= static_cast<std::size_t>(group & 0x7f) << shift;
            if (!(group & 0x80)) break;
        }
        // Checked before the string is built, so a false length throws instead of reading past the
        // record.
        Need(length);
        std::string name(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        return name;
    }
    void Skip(std::size_t count) {
        Need(count);
        at += count;
    }

private:
    engine::ByteView bytes;
};

// -3.7 becomes -3, and 40000 comes back as -25536. NaN and the infinities become 0.
std::int16_t Truncated(float value) {
    // Truncation toward zero, then the low 16 bits, whatever the size: a place beyond the range wraps.
    auto whole = static_cast<std::int64_t>(std::isfinite(value) ? std::trunc(value) : 0);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xffff));
}

// Asks for the window size at each call, so a layout stored at one size is not found at another.
std::string CurrentKey() { return ControlsConfig::Key(engine::UiRoot::windowSize()); }

}  // namespace

// A window of 1920 by 1080 gives controls_19201080. With another format, layouts already stored
// would no longer be found.
std::string ControlsConfig::Key(engine::Vec2Int screen) { return fmt::format("controls_{}{}", screen.x, screen.y); }

engine::Bytes ControlsConfig::Encode(std::span<const Entry> entries) {
    engine::Bytes out;
    PutU32(out, kMagic);
    // The order and widths of these fields must match Apply, including the byte counts it skips.
    for (const Entry& entry : entries) {
        PutName(out, entry.name);
        PutI16(out, entry.x);
        PutI16(out, entry.y);
        PutU32(out, std::bit_cast<std::uint32_t>(entry.alpha));
        PutU32(out, std::bit_cast<std::uint32_t>(entry.scale));
    }
    return out;
}

void ControlsConfig::Write(std::span<const engine::Ref<engine::Sprite>> dragControls) {
    std::vector<Entry> entries;
    for (const engine::Ref<engine::Sprite>& control : dragControls) {
        if (!control) continue;
        const engine::Object& object = *control->object();
        // Keeps the horizontal scale alone; Apply uses it for both axes.
        entries.push_back({object.name(), Truncated(object.localPosition().x), Truncated(object.localPosition().y),
                           control->alpha, object.localScale().x});
    }
    prefs::SetText(CurrentKey(), engine::ToBase64(Encode(entries)));
}

void ControlsConfig::Read(std::span<const engine::Ref<engine::Sprite>> dragControls) {
    try {
        _Read(dragControls);
    } catch (const ReadError&) {
        engine::LogWarning("Bad read controls");
    }
}

void ControlsConfig::_Read(std::span<const engine::Ref<engine::Sprite>> dragControls) {
    std::string text = prefs::GetText(CurrentKey());
    // Having nothing stored is no error: the controls stay where they are.
    if (text.empty()) return;
    std::optional<engine::Bytes> record = engine::FromBase64(text);
    if (!record) throw ReadError("the layout is no Base64");
    Apply(*record, dragControls);
}

void ControlsConfig::Apply(engine::ByteView record, std::span<const engine::Ref<engine::Sprite>> dragControls) {
    Reader reader(record);
    // An older record starts straight with a name, so the four bytes tried here are given back. A
    // record shorter than that is not tested, and so does not throw at this point.
    bool current = record.size() >= 4 && reader.U32() == kMagic;
    if (!current) reader.at = 0;
    // The bytes after the name: two coordinates of 2 each, and in the current form also two floats
    // of 4 each.
    constexpr std::size_t kRestOld = 4, kRestCurrent = 12;
    for (std::size_t i = 0; i < dragControls.size(); ++i) {
        const engine::Ref<engine::Sprite>& control = dragControls[i];
        if (!control) continue;
        engine::Object& object = *control->object();
        std::string name = reader.Name();
        if (name != object.name()) {
            engine::LogError("bad name in config [{0}]{1}", i, name);
            // Passing over the rest of the entry keeps the next control lined up with the next
            // entry. The names are not searched: the control at this place just keeps its layout.
            reader.Skip(current ? kRestCurrent : kRestOld);
            continue;
        }
        // Separate declarators are evaluated in turn, so x is read before y; as arguments of one
        // call their order would not be fixed.
        float x = reader.I16(), y = reader.I16();
        if (current) {
            // Both values are read before anything is applied, so a record ending here leaves this
            // control untouched.
            float alpha = reader.F32(), scale = reader.F32();
            control->alpha = alpha;
            object.SetLocalScale({scale, scale, 0});
        }
        // The record holds no depth, so the control's own z is kept.
        object.SetLocalPosition({x, y, object.localPosition().z});
    }
}

}  // namespace velk
