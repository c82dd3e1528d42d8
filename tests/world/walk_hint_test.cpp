// A walk hint answers what the last walk met some positions ahead, and is
// never more than a guess: shorter, longer and nested walks stay in bounds.
#include <gtest/gtest.h>

#include <vector>

#include "world/walk_hint.h"

namespace {

// Walks `items` once; answers the guesses met at each position.
std::vector<const void*> Walk(WalkHint& hint, const std::vector<int>& items, int32_t ahead = WALK_HINT_AHEAD) {
    std::vector<const void*> guesses;
    WalkCursor cursor(hint, ahead);
    for (const int& i : items) guesses.push_back(cursor.Next(&i));
    return guesses;
}

TEST(WalkHintTest, AWalkGuessesWhatTheLastOneMetAhead) {
    // The usual distance and a longer one.
    for (const int32_t distance : {WALK_HINT_AHEAD, 32}) {
        WalkHint hint;
        const std::vector<int> items(40);
        // Nothing is known at first.
        for (const void* g : Walk(hint, items, distance)) EXPECT_EQ(g, nullptr);
        const std::vector<const void*> guesses = Walk(hint, items, distance);
        for (size_t k = 0; k < items.size(); ++k) {
            const size_t ahead = k + static_cast<size_t>(distance);
            EXPECT_EQ(guesses[k], ahead < items.size() ? &items[ahead] : nullptr) << distance << " " << k;
        }
    }
}

TEST(WalkHintTest, ShorterLongerAndNestedWalksStayWithinWhatWasMet) {
    WalkHint hint;
    const std::vector<int> shorter(5), longer(30);
    Walk(hint, longer);
    Walk(hint, shorter);
    // Only the five of the last walk are known now.
    for (const void* g : Walk(hint, longer)) EXPECT_EQ(g, nullptr);
    {
        WalkCursor outer(hint);
        for (int k = 0; k < 10; ++k) {
            outer.Next(&longer[static_cast<size_t>(k)]);
            Walk(hint, shorter);  // a walk of the same list inside this one
        }
    }
    EXPECT_EQ(hint.count, 10);
}

}  // namespace
