// The parts tests replace: a replacement holds while its scope lasts, and the
// one before it comes back, also when replacements nest.
#include "platform/seams/ReplaceableSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(ReplaceableSeam, AScopedReplacementHoldsForItsScopeAndPutsThePreviousBack)
{
    ReplaceableSeam<std::function<int()>> seam;
    EXPECT_FALSE(seam.Replacement());  // the real part
    {
        const ScopedReplacement outer(seam, [] { return 1; });
        EXPECT_EQ(seam.Replacement()(), 1);
        {
            const ScopedReplacement inner(seam, [] { return 2; });
            EXPECT_EQ(seam.Replacement()(), 2);
        }
        EXPECT_EQ(seam.Replacement()(), 1);
        {
            // An empty replacement brings the real part back for its scope.
            const ScopedReplacement real(seam, std::function<int()>());
            EXPECT_FALSE(seam.Replacement());
        }
        EXPECT_EQ(seam.Replacement()(), 1);
    }
    EXPECT_FALSE(seam.Replacement());

    // A source held by pointer is shared while it is in place, and let go after.
    ReplaceableSeam<std::shared_ptr<int>> source;
    const auto value = std::make_shared<int>(7);
    {
        const ScopedReplacement scripted(source, value);
        EXPECT_EQ(source.Replacement(), value);
        EXPECT_EQ(value.use_count(), 2);
    }
    EXPECT_EQ(source.Replacement(), nullptr);
    EXPECT_EQ(value.use_count(), 1);
}
