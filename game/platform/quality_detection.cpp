#include "game/platform/quality_detection.h"

#include <cctype>

namespace velk {
namespace {

constexpr std::size_t kModelLength = 32;

}  // namespace

int DetectedQualityLevel(std::string_view list, std::string_view model, int current) {
    model = model.substr(0, kModelLength);
    if (model.empty()) return current;
    std::size_t found = list.find(model);
    std::size_t digit = found == std::string_view::npos ? found : found + model.size() + 1;
    // A model at the very end, or one followed by no digit, names no level.
    if (digit >= list.size() || !std::isdigit(static_cast<unsigned char>(list[digit]))) return current;
    return list[digit] - '0';
}

}  // namespace velk
