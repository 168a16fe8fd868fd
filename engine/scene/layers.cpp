/*
 * Translates between layer names and numbers through a content table that is looked up at each
 * call, not kept. A name that is missing or has a bad number is logged as an error, while a number
 * without a name quietly gives an empty string.
 */
#include "engine/scene/layers.h"

#include "engine/assets/content.h"
#include "engine/base/log.h"

namespace engine {
namespace {

constexpr std::string_view kLayerFile = "config/layers";

bool IsLayer(const Value& number) { return number.isInteger() && number.AsInt() >= 0 && number.AsInt() < kLayerCount; }

}  // namespace

std::optional<int> LayerNamed(std::string_view name) {
    const Value* layers = FindContent(kLayerFile);
    const Value* number = layers ? layers->AsTable().FindText(name) : nullptr;
    if (number && IsLayer(*number)) return number->AsInt();
    if (number) {
        LogError("{}: the layer {} must be a number from 0 to {}", number->where(), name, kLayerCount - 1);
    } else {
        LogError("There is no layer called \"{}\" in {}.yaml", name, kLayerFile);
    }
    return std::nullopt;
}

std::string LayerName(int layer) {
    const Value* layers = FindContent(kLayerFile);
    for (const auto& [name, number] : layers ? layers->AsTable() : Table()) {
        // Entries with an invalid number are passed over, and of two names for one number the
        // first in the table wins.
        if (IsLayer(number) && number.AsInt() == layer) return name.AsText();
    }
    return {};
}

}  // namespace engine
