// LruCache: what is used stays, the least recently used leaves first and one at
// a time, within a count and a weight; every value that leaves is dropped once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/LruCache.h"

namespace rt {
namespace {

TEST(LruCache, OneOffValuesPassThroughWhileTheUsedOnesStay) {
  std::vector<std::string> dropped;
  LruCache<std::string> cache(4, SIZE_MAX, {}, [&](std::string& v) { dropped.push_back(v); });
  for (const char* shown : {"Salón", "Dormitorio", "Encendido"}) cache.insert(shown, shown);
  // A clock that changes every minute, while the screen's own texts are drawn.
  for (int minute = 0; minute < 50; ++minute) {
    for (const char* shown : {"Salón", "Dormitorio", "Encendido"}) ASSERT_NE(cache.find(shown), nullptr) << minute;
    cache.insert("10:" + std::to_string(minute), "clock");
    EXPECT_LE(cache.size(), 4u);
  }
  EXPECT_EQ(dropped.size(), 49u) << "each old clock leaves alone, the rest stays";
  EXPECT_EQ(*cache.find("Salón"), "Salón");
}

TEST(LruCache, WeightBudgetReplacementAndDrops) {
  int drops = 0;
  {
    LruCache<int> cache(
        100, 10, [](const int& v) { return size_t(v); }, [&](int&) { ++drops; });
    cache.insert("a", 4);
    cache.insert("b", 4);
    EXPECT_EQ(cache.weight(), 8u);
    cache.insert("c", 4);  // 12 > 10: "a", the oldest, leaves
    EXPECT_EQ(cache.find("a"), nullptr);
    EXPECT_EQ(cache.weight(), 8u);
    cache.insert("b", 1);  // replacing drops the old value and recounts
    EXPECT_EQ(cache.weight(), 5u);
    EXPECT_EQ(drops, 2);
    cache.insert("huge", 50);  // alone over the budget: kept, the others leave
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.find("huge"), 50);
    EXPECT_EQ(drops, 4);
  }
  EXPECT_EQ(drops, 5) << "the last value is dropped with the cache";
}

}  // namespace
}  // namespace rt
