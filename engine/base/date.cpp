/*
 * Converts between Unix seconds, calendar fields and text. DaysFromCivil and CivilFromDays carry
 * the calendar arithmetic in whole days, and the time of day is split off or added around them.
 * Parse fills a Date through DateScanner, rejects impossible fields before any of that arithmetic
 * runs, and goes through ToUnix and Utc only when the text names a zone. Completed derives the
 * weekday and day of the year, so it has to run after the other fields are set.
 */
#include "engine/base/date.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

#include "engine/base/math.h"
#include "engine/base/text.h"

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kDaysPerEra = 146'097;       // 400 years
constexpr std::int64_t kDaysBeforeEpoch = 719'468;  // from 0000-03-01, where eras begin, to 1970-01-01
// Utc and Local clamp to these two bounds before converting to an integer, so huge or infinite
// input still gives a year from 1 to 9999.
constexpr double kFirstSecond = -62'135'596'800;    // of the year 1
constexpr double kLastSecond = 253'402'300'799;     // of the year 9999
constexpr int kThursday = 4;                        // 1970-01-01

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar. Years run from March, so that a leap day
// comes last.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // January and February count towards the year before: 1970-01-01 is handled as month 10 of the
    // March year 1969.
    year -= month <= 2;
    // Integer division truncates towards zero, so a negative year is shifted first to round down:
    // year -1 gives -400 / 400 = -1, not 0.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: April gives
    // 155 / 5 = 31 and May 308 / 5 = 61.
    std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the era is 4 and the day of the era 135'080, so 584'388 + 135'080 - 719'468 =
    // 0.
    return era * kDaysPerEra + dayOfEra - kDaysBeforeEpoch;
}

// The inverse of DaysFromCivil, for the year, month and day.
Date CivilFromDays(std::int64_t days) {
    std::int64_t shifted = days + kDaysBeforeEpoch;
    std::int64_t era = (shifted >= 0 ? shifted : shifted - kDaysPerEra + 1) / kDaysPerEra;
    std::int64_t dayOfEra = shifted - era * kDaysPerEra;
    // The leap days are taken out before dividing by 365. On the last day of an era, 146'096 - 100
    // + 4 - 1 = 145'999 gives year 399; without the last term it would give 400, a year too many.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / (kDaysPerEra - 1)) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DaysFromCivil: day 30 gives 152 / 153 = 0, still March, and day
    // 31 gives 157 / 153 = 1, April.
    std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    Date date;
    date.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    date.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // Needs the month set above, because January and February belong to the next calendar year.
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2));
    return date;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Fills the weekday and the day of the year from the other fields.
Date Completed(Date date) {
    std::int64_t days = DaysFromCivil(date.year, date.month, date.day);
    // The remainder of a negative number is negative in C++, hence the second step: day -5 gives
    // -1, then 6, a Saturday.
    date.weekday = static_cast<int>(((days + kThursday) % 7 + 7) % 7);
    date.dayOfYear = static_cast<int>(days - DaysFromCivil(date.year, 1, 1)) + 1;
    return date;
}

// std::tm counts years from 1900 and both months and days of the year from 0; its weekday already
// starts at Sunday as 0.
Date FromTm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday + 1};
}

/// Reads the text piece by piece; every step fails on anything unexpected.
class DateScanner {
public:
    explicit DateScanner(std::string_view text) : rest(Trim(text)) {}

    // Takes at most maxDigits and leaves further digits for the next step to reject. Callers ask
    // for nine at most, which fits an int. On failure neither the text nor `out` changes.
    bool Number(int& out, std::size_t minDigits, std::size_t maxDigits) {
        std::size_t digits = 0;
        while (digits < rest.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        if (digits < minDigits) return false;
        std::from_chars(rest.data(), rest.data() + digits, out);
        rest.remove_prefix(digits);
        return true;
    }
    // Consumes the character only when it matches, so callers can try several marks in turn.
    bool Mark(char mark) {
        if (!rest.starts_with(mark)) return false;
        rest.remove_prefix(1);
        return true;
    }
    bool done() const { return rest.empty(); }

private:
    std::string_view rest;
};

bool ReadTime(DateScanner& scanner, Date& date) {
    if (!scanner.Number(date.hour, 1, 2) || !scanner.Mark(':') || !scanner.Number(date.minute, 2, 2)) return false;
    if (scanner.Mark(':') && !scanner.Number(date.second, 2, 2)) return false;
    int fraction = 0;
    // The fraction is read only to check and skip it; the Date keeps whole seconds. A tenth digit
    // stays unread and makes Parse fail.
    return !scanner.Mark('.') || scanner.Number(fraction, 1, 9);
}

// Minutes east of UTC; 0 for "Z".
bool ReadZone(DateScanner& scanner, std::optional<int>& offset) {
    if (scanner.Mark('Z')) return offset = 0, true;
    int sign = scanner.Mark('+') ? 1 : scanner.Mark('-') ? -1 : 0;
    // A missing zone is no failure: the offset stays empty, which Parse tells apart from an offset
    // of 0.
    if (sign == 0) return true;
    int hours = 0, minutes = 0;
    if (!scanner.Number(hours, 2, 2)) return false;
    // The colon is optional, so "+0300" and "+03:00" both give 180.
    scanner.Mark(':');
    if (!scanner.Number(minutes, 2, 2)) return false;
    return offset = sign * (hours * 60 + minutes), true;
}

// The month must be tested before DaysInMonth, which uses it as an array index. The time needs no
// lower bounds because DateScanner::Number reads no sign.
bool IsPossible(const Date& date) {
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month) && date.hour <= 23 && date.minute <= 59 && date.second <= 59;
}

}  // namespace

Date Date::Utc(double unixSeconds) {
    // Rounds down rather than towards zero, so -0.5 becomes -1, the last second of 1969.
    auto seconds = Narrow<std::int64_t>(std::floor(Clamp(unixSeconds, kFirstSecond, kLastSecond)));
    // Rounds down for negative seconds too: -1 gives day -1, which leaves 86'399 as the second of
    // the day, never a negative one.
    std::int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : (seconds - kSecondsPerDay + 1) / kSecondsPerDay;
    auto ofDay = static_cast<int>(seconds - days * kSecondsPerDay);
    Date date = CivilFromDays(days);
    date.hour = ofDay / 3600;
    date.minute = ofDay / 60 % 60;
    date.second = ofDay % 60;
    return Completed(date);
}

Date Date::Local(double unixSeconds) {
    auto seconds = Narrow<std::time_t>(std::floor(Clamp(unixSeconds, kFirstSecond, kLastSecond)));
    std::tm fields{};
    return localtime_r(&seconds, &fields) ? FromTm(fields) : Utc(unixSeconds);
}

std::optional<Date> Date::Parse(std::string_view text) {
    DateScanner scanner(text);
    Date date;
    std::optional<int> offset;
    int first = 0;
    if (!scanner.Number(first, 1, 4)) return std::nullopt;
    if (scanner.Mark('-')) {
        date.year = first;
        if (!scanner.Number(date.month, 1, 2) || !scanner.Mark('-') || !scanner.Number(date.day, 1, 2)) {
            return std::nullopt;
        }
        if ((scanner.Mark('T') || scanner.Mark(' ')) && (!ReadTime(scanner, date) || !ReadZone(scanner, offset))) {
            return std::nullopt;
        }
    } else if (scanner.Mark('/')) {
        date.month = first;
        if (!scanner.Number(date.day, 1, 2) || !scanner.Mark('/') || !scanner.Number(date.year, 4, 4)) {
            return std::nullopt;
        }
        // This form takes no zone; one that follows the time is left unread and fails the check
        // below.
        if (scanner.Mark(' ') && !ReadTime(scanner, date)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!scanner.done() || !IsPossible(date)) return std::nullopt;
    // Local time minus its offset is UTC: "2024-01-01 02:00+03:00" goes back 10'800 seconds to
    // 23:00 on 2023-12-31.
    return offset ? Utc(date.ToUnix() - *offset * 60.0) : Completed(date);
}

double Date::ToUnix() const {
    std::int64_t ofDay = std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    return static_cast<double>(DaysFromCivil(year, month, day) * kSecondsPerDay + ofDay);
}

std::string Date::ToString(std::string_view pattern) const {
    // "yyyy" must come before "yy", which would otherwise match twice inside it. The inserted text
    // is digits, so no later mark can match it. The mark's length is also the padded width: month
    // 3 fills "MM" as "03".
    const std::pair<std::string_view, int> fields[] = {{"yyyy", year}, {"yy", year % 100}, {"MM", month}, {"dd", day},
                                                       {"HH", hour},   {"mm", minute},     {"ss", second}};
    std::string text(pattern);
    for (auto [mark, number] : fields) text = Replace(text, mark, fmt::format("{:0{}}", number, mark.size()));
    return text;
}

}  // namespace engine
