/*
 * Splits text into coloured runs in one pass, with a stack of colours whose bottom is the base.
 * ReadTag recognises a tag at the front of the remaining text, and everything else is copied as it
 * stands. StripMarkup reuses the same parser, so it drops exactly what a label would treat as a
 * tag.
 */
#include "engine/widgets/markup.h"

namespace engine {
namespace {

struct Tag {
    std::size_t length = 0;      // 0 when the text does not start with one
    std::optional<Color> color;  // none for "[-]"
};

Tag ReadTag(std::string_view text) {
    if (text.starts_with("[-]")) return {3, std::nullopt};
    for (std::size_t digits : {6u, 8u}) {
        if (text.size() < digits + 2 || text[0] != '[' || text[digits + 1] != ']') continue;
        std::string_view hex = text.substr(1, digits);
        // Brackets around other text are no tag, even at the right length: "[player]" has six
        // characters inside but stays as written.
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != hex.npos) continue;
        if (auto color = Color::Parse(hex)) return {digits + 2, color};
    }
    return {};
}

}  // namespace

std::vector<ColorRun> ParseMarkup(std::string_view text, Color base) {
    std::vector<ColorRun> runs(1, {"", base});
    std::vector<Color> stack{base};
    // An empty run is replaced, so tags in a row leave no empty runs between them.
    auto begin = [&](Color color) {
        if (runs.back().text.empty()) runs.pop_back();
        runs.push_back({"", color});
    };
    while (!text.empty()) {
        Tag tag = text[0] == '[' ? ReadTag(text) : Tag{};
        if (tag.length == 0) {
            // The search starts at 1, so a bracket that begins no tag is taken as text and each
            // pass uses up at least one character.
            std::size_t next = std::min(text.find('[', 1), text.size());
            runs.back().text.append(text.substr(0, next));
            text.remove_prefix(next);
            continue;
        }
        if (tag.color) {
            // Multiplied by the base's alpha, not by that of the enclosing tag: alpha 0.5 on a
            // base of 0.5 gives 0.25 at any depth.
            stack.push_back(tag.color->WithAlpha(tag.color->a * base.a));
        } else if (stack.size() > 1) {
            stack.pop_back();
        }
        begin(stack.back());
        text.remove_prefix(tag.length);
    }
    // A closing tag at the end leaves an empty run, which is removed. Empty input still gives one
    // empty run, so the result is never empty.
    if (runs.size() > 1 && runs.back().text.empty()) runs.pop_back();
    return runs;
}

std::string StripMarkup(std::string_view text) {
    std::string plain;
    for (const ColorRun& run : ParseMarkup(text, kWhite)) plain += run.text;
    return plain;
}

std::string WithoutBrackets(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '[' && c != ']') plain += c;
    }
    return plain;
}

}  // namespace engine
