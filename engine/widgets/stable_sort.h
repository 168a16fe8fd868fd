#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A merge sort that keeps equal elements in their order and stays inside the list whatever the comparison says: one
/// that is inconsistent (a < b and b < a, or a < a) gives some order of the same elements, never a crash.
template <class T, class Less = std::less<>, class Key = std::identity>
void StableSort(std::vector<T>& items, Less less = {}, Key key = {}) {
    std::size_t count = items.size();
    if (count < 2) return;
    std::vector<T> buffer(count);
    for (std::size_t width = 1; width < count; width *= 2) {
        for (std::size_t start = 0; start < count; start += 2 * width) {
            std::size_t middle = std::min(start + width, count);
            std::size_t end = std::min(start + 2 * width, count);
            std::size_t left = start, right = middle, out = start;
            while (left < middle && right < end) {
                // Only a strict "right before left" moves the right one first, so equal ones keep their order.
                bool rightFirst = std::invoke(less, std::invoke(key, items[right]), std::invoke(key, items[left]));
                buffer[out++] = std::move(items[rightFirst ? right++ : left++]);
            }
            while (left < middle) buffer[out++] = std::move(items[left++]);
            while (right < end) buffer[out++] = std::move(items[right++]);
        }
        items.swap(buffer);
    }
}

}  // namespace engine
