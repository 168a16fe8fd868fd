#include "engine/base/date.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/base/math.h"
#include "engine/base/text.h"

namespace engine {
namespace {

constexpr int kFirstYear = 1900;                 // of std::tm
constexpr double kLastSecond = 253'402'300'799;  // of the year 9999

Date Convert(double unixSeconds, std::tm* (*split)(const std::time_t*, std::tm*)) {
    auto seconds = Narrow<std::time_t>(Clamp(unixSeconds, 0, kLastSecond));
    std::tm t{};
    split(&seconds, &t);
    return {t.tm_year + kFirstYear, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday + 1};
}

}  // namespace

Date Date::Utc(double unixSeconds) { return Convert(unixSeconds, gmtime_r); }
Date Date::Local(double unixSeconds) { return Convert(unixSeconds, localtime_r); }

double Date::ToUnix() const {
    std::tm fields{second, minute, hour, day, month - 1, year - kFirstYear};
    return static_cast<double>(timegm(&fields));
}

std::string Date::ToString(std::string_view pattern) const {
    const std::pair<std::string_view, int> fields[] = {{"yyyy", year}, {"yy", year % 100}, {"MM", month}, {"dd", day},
                                                       {"HH", hour},   {"mm", minute},     {"ss", second}};
    std::string text(pattern);
    for (auto [mark, number] : fields) text = Replace(text, mark, fmt::format("{:0{}}", number, mark.size()));
    return text;
}

}  // namespace engine
