/*
 * Decides whether two contents of a networked view count as the same, and turns a full content
 * into a sparse one and back. DeltaCompressionWrite blanks every value that AlmostEquals finds
 * unchanged, and DeltaCompressionRead fills the blanks from the last full content on its side.
 * Both ends therefore need the same earlier content, or the blanks are filled with the wrong
 * values.
 */
#include "game/net/delta_compression.h"

#include <cmath>

#include "engine/base/math.h"
#include "game/net/ordane_network.h"

namespace velk {

using engine::Array;
using engine::Value;
using Kind = Value::Kind;

bool AlmostEquals(const Value& current, const Value& previous) {
    if (current.isNull() || previous.isNull()) return current.isNull() && previous.isNull();
    if (current == previous) return true;
    if (current.kind() != previous.kind()) return false;
    switch (current.kind()) {
        case Kind::Vec3: {
            engine::Vec3 difference = current.AsVec3() - previous.AsVec3();
            // The dot product is the squared distance, so the precision is a squared length:
            // 0.0001 would accept moves shorter than 0.01.
            return glm::dot(difference, difference) < OrdaneNetwork::precisionForVectorSynchronization;
        }
        case Kind::Vec2: {
            engine::Vec2 difference = current.AsVec2() - previous.AsVec2();
            return glm::dot(difference, difference) < OrdaneNetwork::precisionForVectorSynchronization;
        }
        case Kind::Quat:
            return engine::Angle(current.AsQuat(), previous.AsQuat()) <
                   OrdaneNetwork::precisionForQuaternionSynchronization;
        case Kind::Float:
            return std::fabs(current.AsFloat() - previous.AsFloat()) < OrdaneNetwork::precisionForFloatSynchronization;
        default: return false;
    }
}

bool AlmostEquals(const Array* last, const Array* current) {
    if (!last || !current) return !last && !current;
    if (last->size() != current->size()) return false;
    for (std::size_t i = 0; i < current->size(); ++i)
        if (!AlmostEquals((*current)[i], (*last)[i])) return false;
    return true;
}

Value DeltaCompressionWrite(const Array* previous, const Array& current) {
    if (!previous || previous->size() != current.size()) return Value(current);
    if (current.size() <= SyncFirstValue) return {};
    Array output = current;
    output[SyncCompressed] = false;
    Array realNulls;
    std::size_t unchanged = 0;
    for (std::size_t p = SyncFirstValue; p < current.size(); ++p) {
        // A value within the precision counts as unchanged, so the reader restores its own last
        // value and not the slightly different current one.
        if (AlmostEquals(current[p], (*previous)[p])) {
            output[p] = Value();
            ++unchanged;
        } else if (current[p].isNull()) {
            realNulls.push_back(static_cast<int>(p));
        }
    }
    // With values at 3, 4 and 5 of which only 4 changed, to null, all three end up null and the
    // list of real nulls is {4}. The reader then restores 3 and 5 and leaves 4 null.
    if (unchanged > 0) {
        if (unchanged == current.size() - SyncFirstValue) return {};
        output[SyncCompressed] = true;
        if (!realNulls.empty()) output[SyncNullValues] = Value::TypedArray(Kind::Int32, std::move(realNulls));
    }
    output[SyncViewId] = current[SyncViewId];
    return Value(std::move(output));
}

Value DeltaCompressionRead(const Array* last, const Array& incoming) {
    // The size test comes first because the flag may only be read when the array is long enough.
    if (incoming.size() <= SyncNullValues || !incoming[SyncCompressed].AsBool()) return Value(incoming);
    if (!last || last->size() < incoming.size()) return {};
    std::vector<std::size_t> realNulls;
    const Value& listed = incoming[SyncNullValues];
    if (listed.isArray())
        for (const Value& position : listed.AsArray()) realNulls.push_back(static_cast<std::size_t>(position.AsInt()));
    Array full = incoming;
    for (std::size_t p = SyncFirstValue; p < full.size(); ++p) {
        bool realNull = std::ranges::find(realNulls, p) != realNulls.end();
        if (full[p].isNull() && !realNull) full[p] = (*last)[p];
    }
    full[SyncCompressed] = false;
    full[SyncNullValues] = Value();
    return Value(std::move(full));
}

}  // namespace velk
