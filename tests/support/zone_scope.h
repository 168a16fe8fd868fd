/*
 * Sets TZ while the object lives and afterwards restores the old value, or its absence.
 */
#pragma once

#include <time.h>

#include <cstdlib>
#include <string>

namespace velk {

/// The device's zone for the length of a test.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* saved = std::getenv("TZ");
        // Copied, because the setenv below may invalidate the pointer that getenv gave.
        if (saved) previous = saved;
        hadZone = saved != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (hadZone) {
            setenv("TZ", previous.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string previous;
    bool hadZone = false;
};

}  // namespace velk
