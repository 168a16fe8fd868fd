#pragma once

#include <string>
#include <string_view>

namespace engine {

/// A moment on the calendar, in UTC or in the device's time zone.
struct Date {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 is Sunday
    int dayOfYear = 1;

    static Date Utc(double unixSeconds);
    static Date Local(double unixSeconds);

    /// Reads the fields as UTC.
    double ToUnix() const;
    /// Fills yyyy, yy, MM, dd, HH, mm and ss.
    std::string ToString(std::string_view pattern) const;
};

}  // namespace engine
