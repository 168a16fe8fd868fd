/*
 * Converts integers to base-64 numerals and back, singly or as lists of fixed-width chunks. A
 * digit is an index into the shared alphabet in both directions, and a negative number is written
 * as a filler symbol outside that alphabet, which the list decoder turns into -1.
 */
#include "services/wire/server_code.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace services::wire {
namespace {

constexpr int kBase = 64;

int DigitValue(char symbol) {
    std::size_t position = kServerCodeAlphabet.find(symbol);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

}  // namespace

std::string ServerCode(int value, int width) {
    if (value < 0) return std::string(std::max(width, 1), kMissingServerCode);
    std::string code;
    // The body runs once even for 0, which gives "A". Digits come lowest first and the padding
    // goes on before the reversal: 66 at width 3 builds "CB", then "CBA", then "ABC".
    do {
        code.push_back(kServerCodeAlphabet[value % kBase]);
        value /= kBase;
    } while (value > 0);
    if (std::ssize(code) < width) code.append(width - code.size(), kServerCodeAlphabet[0]);
    std::reverse(code.begin(), code.end());
    return code;
}

// Values must stay below 64 to the power of the width to read back: 64 at width 1 gives "BA",
// which decodes as 1 and 0.
std::string ServerCodes(std::span<const int> values, int width) {
    std::string codes;
    for (int value : values) codes += ServerCode(value, width);
    return codes;
}

char ServerCodeSymbol(int digit) {
    return digit >= 0 && digit < kBase ? kServerCodeAlphabet[digit] : kMissingServerCode;
}

std::optional<int> DecodeServerCode(std::string_view code) {
    if (code.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char symbol : code) {
        int digit = DigitValue(symbol);
        if (digit < 0) return std::nullopt;
        value = value * kBase + digit;
        // Tested after each digit, so the next multiplication starts from at most 31 bits and
        // cannot overflow 64.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::vector<int> DecodeServerCodes(std::string_view codes, int width) {
    std::vector<int> values;
    // A width of 0 would never advance the loop below.
    if (width <= 0) return values;
    for (std::size_t start = 0; start < codes.size(); start += width) {
        std::string_view chunk = codes.substr(start, width);
        values.push_back(chunk.front() == kMissingServerCode ? -1 : DecodeServerCode(chunk).value_or(-1));
    }
    return values;
}

}  // namespace services::wire
