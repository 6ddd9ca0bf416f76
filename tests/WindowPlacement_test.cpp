// Restoring a stored window frame: on a screen, within the window's minimum
// and the screen's size, whatever numbers the file holds.
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

TEST(WindowPlacement, StoredFramesAreRestoredOnAScreenAndWithinSize)
{
    const QSize minimum(88, 90);
    const QRect left(0, 0, 1024, 740);      // available areas: a panel at the bottom of the left screen,
    const QRect right(1024, 100, 800, 600); // and a smaller right screen lower down
    struct Case
    {
        const char *Name;
        int Left, Top, Width, Height;
        QRect Restored;
    };
    const Case cases[] = {
        {"on the left screen", 200, 150, 210, 150, {200, 150, 210, 150}},
        {"on the right screen", 1500, 300, 210, 150, {1500, 300, 210, 150}},
        {"partly on a screen", -100, 700, 210, 150, {-100, 700, 210, 150}},
        {"beyond the right screen", 5000, 300, 210, 150, {1614, 300, 210, 150}},
        {"above both", 300, -4000, 210, 150, {300, 0, 210, 150}},
        {"beside the left screen, above the right one", 1100, 0, 210, 60, {1100, 100, 210, 90}},
        {"below the left screen", 100, 900, 210, 150, {100, 590, 210, 150}},
        {"zero size", 200, 150, 0, -5, {200, 150, 88, 90}},
        {"huge size", 200, 150, 100000, Max, {200, 150, 1024, 740}},
        {"huge size on the right screen", 1100, 200, Max, Max, {1100, 200, 800, 600}},
        {"extreme numbers", Max, Min, Max, Max, {1024, 100, 800, 600}},
        {"extreme negative numbers", Min, Min, Min, Min, {0, 0, 88, 90}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RestoredFrame(c.Left, c.Top, c.Width, c.Height, minimum, {left, right}), c.Restored) << c.Name;
}

TEST(WindowPlacement, WithoutScreensOnlyTheSizeIsMended)
{
    EXPECT_EQ(RestoredFrame(200, 150, 0, 0, QSize(88, 90), {}), QRect(200, 150, 88, 90));
    const QRect extreme = RestoredFrame(Max, Min, Max, Max, QSize(88, 90), {});
    EXPECT_TRUE(extreme.isValid());
}
} // namespace
