/*
 * Checks Date from three sides: Unix seconds turned into UTC fields and back, texts parsed, and
 * local time under a changed TZ. Results are compared as text through Written, so a fault in
 * Date::ToString shows up in the other checks too. The local time test changes the process
 * environment and has to put it back before it returns.
 */
#include "engine/base/date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

std::string Written(const Date& date) { return date.ToString("yyyy-MM-dd HH:mm:ss"); }

TEST(DateTest, UnixSecondsBecomeUtcFieldsAndBack) {
    // Weekdays count from Sunday as 0, so Thursday, 1970-01-01, is 4. Days of the year count from
    // 1, which makes the last day of the leap year 2024 number 366.
    const struct {
        double unix;
        std::string_view written;
        int weekday, dayOfYear;
    } cases[] = {
        {0, "1970-01-01 00:00:00", 4, 1},
        {1'709'164'800.75, "2024-02-29 00:00:00", 4, 60},
        {1'735'689'599, "2024-12-31 23:59:59", 2, 366},
        {-86'400, "1969-12-31 00:00:00", 3, 365},
        {-62'135'596'800, "0001-01-01 00:00:00", 1, 1},
        {253'402'300'799, "9999-12-31 23:59:59", 5, 365},
    };
    for (const auto& [unix, written, weekday, dayOfYear] : cases) {
        Date date = Date::Utc(unix);
        EXPECT_EQ(Written(date), written);
        EXPECT_EQ(date.weekday, weekday) << written;
        EXPECT_EQ(date.dayOfYear, dayOfYear) << written;
        // A Date holds whole seconds, so 1'709'164'800.75 comes back as 1'709'164'800.
        EXPECT_EQ(date.ToUnix(), std::floor(unix)) << written;
    }
    // Seconds past the last year end at its last second, and a NaN becomes the epoch, so neither
    // yields broken fields.
    EXPECT_EQ(Written(Date::Utc(1e300)), "9999-12-31 23:59:59");
    EXPECT_EQ(Written(Date::Utc(std::nan(""))), "1970-01-01 00:00:00");
    EXPECT_EQ(Date::Utc(1'700'000'000).ToString("MM/dd/yy HH:mm"), "11/14/23 22:13");
}

TEST(DateTest, TextsAreReadInTheirCommonForms) {
    // An offset is subtracted to reach UTC: 05:06:07+03:00 is 02:06:07, and 23:30 at -0100 crosses
    // into the next day. With slashes the month comes first. Days that don't exist, hour 24 and
    // trailing words give no date.
    const struct {
        std::string_view text;
        std::optional<std::string_view> written;
    } cases[] = {
        {"2025-03-04 05:06:07", "2025-03-04 05:06:07"},
        {"2025-03-04T05:06:07", "2025-03-04 05:06:07"},
        {"2025-03-04T05:06:07.123Z", "2025-03-04 05:06:07"},
        {"2025-03-04T05:06:07+03:00", "2025-03-04 02:06:07"},
        {"2025-03-04 23:30:00-0100", "2025-03-05 00:30:00"},
        {"2025-03-04", "2025-03-04 00:00:00"},
        {" 2025-3-4 5:06 ", "2025-03-04 05:06:00"},
        {"03/04/2025 05:06:07", "2025-03-04 05:06:07"},
        {"01/01/0001 00:00:00", "0001-01-01 00:00:00"},
        {"12/31/2024", "2024-12-31 00:00:00"},
        {"2024-02-30", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-01-01 24:00:00", std::nullopt},
        {"2025-01-01 10:00:00 tomorrow", std::nullopt},
        {"04.03.2025", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, written] : cases) {
        std::optional<Date> date = Date::Parse(text);
        EXPECT_EQ(date ? std::optional<std::string>(Written(*date)) : std::nullopt, written) << text;
    }
    // Parsing fills in the derived fields as well, not only those the text names.
    EXPECT_EQ(Date::Parse("2024-12-31")->dayOfYear, 366);
    EXPECT_EQ(Date::Parse("2024-12-31")->weekday, 2);
}

TEST(DateTest, LocalTimeFollowsTheDevicesZone) {
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    std::string previous = saved ? saved : "";
    // POSIX offsets are what is added to local time to reach UTC, hence the minus for a zone ahead
    // of it.
    setenv("TZ", "UTC-3", 1);  // three hours east
    tzset();

    Date local = Date::Local(0);
    EXPECT_EQ(Written(local), "1970-01-01 03:00:00");

    // An empty TZ is not the same as none, so a variable that was unset is removed again.
    if (saved) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace engine
