#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

/// The colour markup of labels: "[ff5252]red[-] and back". A tag is six or eight hexadecimal digits in brackets; "[-]"
/// goes back to the colour before. Brackets that form no tag stay as they are.
namespace engine {

struct ColorRun {
    std::string text;
    Color color;

    bool operator==(const ColorRun&) const = default;
};

/// The runs of text with their colours, the untagged ones in `base`. A tag's alpha multiplies the base's.
std::vector<ColorRun> ParseMarkup(std::string_view text, Color base);

/// The text without its tags, as a player reads it.
std::string StripMarkup(std::string_view text);
/// The text without a single bracket, so that it can hold no tag: a player's name, for one, is shown so.
std::string WithoutBrackets(std::string_view text);

}  // namespace engine
