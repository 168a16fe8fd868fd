#include "game/inventory_ui/weapon_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace velk {
namespace {

// Damage, accuracy spread, shot interval, clip, reserve, recoil and weight to the numbers that players see.
TEST(WeaponInfoTest, ToScreenRoundsHalvesToEvenAndShowsZeroForNothingToDivideBy) {
    const struct {
        std::vector<float> raw;
        std::vector<float> shown;
    } cases[] = {
        {{24.5f, 2.35f, 0.15f, 30, 90, 0.25f, 1.6f}, {24, 65, 6.7f, 30, 90, 2.5f, 12}},
        {{25.5f, 1.5f, 0.1f, 8, 24, 0.4f, -1.6f}, {26, 150, 10, 8, 24, 4, 12}},  // a slowing weight by its size
        // A melee weapon has no shot interval and a pistol may weigh nothing: those show 0.
        {{55, 0, 0, 0, 0, 0, 0}, {55, 300, 0, 0, 0, 0, 0}},
        {{10, 3, 0.5f, 6, 12, 0, 2, 7}, {10, 0, 2, 6, 12, 0, 10, 0}},  // entries past the seventh stay 0
        {{50, 4.5f, 0.8f, 8, 32, 0, 0}, {50, 0, 1.2f, 8, 32, 0, 0}},   // a shotgun's wide spread is no accuracy
    };
    for (const auto& [raw, shown] : cases) {
        std::vector<float> screen = WeaponInfo::ToScreen(raw);
        ASSERT_EQ(screen.size(), raw.size());
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_FLOAT_EQ(screen[i], shown[i]) << raw[0] << " at " << i;
    }
    EXPECT_EQ(WeaponInfo::ToScreen(std::vector<float>{1, 2, 3}), (std::vector<float>{0, 0, 0}));
}

}  // namespace
}  // namespace velk
