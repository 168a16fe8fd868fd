/*
 * Checks that a device model found in a list of "model;digit" rows gets the row's quality level,
 * and that a missing, empty or digitless entry keeps the current level.
 */
#include "game/platform/quality_detection.h"

#include <gtest/gtest.h>

#include <string>

namespace velk {
namespace {

TEST(QualityDetectionTest, TheListedModelGetsItsLevelAndAnyOtherKeepsTheCurrentOne) {
    const std::string longModel = "Precision Workstation T7910 Tower";  // 33 characters, listed by its first 32
    // The second row ends in "Towe" because it holds only 32 characters of the model.
    const std::string list = "VirtualBox;0\nPrecision Workstation T7910 Towe;2\nOdd model;x\nLast";
    struct Case {
        std::string model;
        int current;
        int level;
    };
    const Case cases[] = {
        {"VirtualBox", 4, 0}, {longModel, 4, 2}, {"Unknown laptop", 3, 3}, {"Odd model", 1, 1},  // no digit after it
        {"Last", 2, 2},                                                                          // nothing after it
        {"", 2, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectedQualityLevel(list, c.model, c.current), c.level) << c.model;
    EXPECT_EQ(DetectedQualityLevel("", "VirtualBox", 1), 1);
}

}  // namespace
}  // namespace velk
