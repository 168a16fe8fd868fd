#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/widgets/stable_sort.h"

namespace engine {
namespace {

TEST(StableSortTest, KeepsEqualsInOrderAndSurvivesAnInconsistentComparison) {
    std::vector<std::pair<int, int>> items;
    for (int index = 0; index < 100; ++index) items.emplace_back(index % 7, index);
    StableSort(items, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t index = 1; index < items.size(); ++index) {
        EXPECT_TRUE(items[index - 1].first < items[index].first ||
                    (items[index - 1].first == items[index].first && items[index - 1].second < items[index].second));
    }

    Random random(5);
    std::vector<int> numbers(257);
    std::iota(numbers.begin(), numbers.end(), 0);
    const std::function<bool(int, int)> inconsistent[] = {
        [](int, int) { return true; },
        [](int a, int b) { return a <= b; },
        [&](int, int) { return random.Range(0, 2) == 0; },
    };
    for (const auto& less : inconsistent) {
        std::vector<int> sorted = numbers;
        StableSort(sorted, less);
        std::ranges::sort(sorted);
        EXPECT_EQ(sorted, numbers);  // the same elements, each once
    }
}

}  // namespace
}  // namespace engine
