/*
 * Fits a window frame read from settings to the screens as they are now. HomeArea picks the screen
 * area the frame shares most pixels with; when the frame touches none, it picks the nearest area
 * by squared distance. RestoredFrame raises the size to the minimum, limits it to the home area,
 * and moves the frame only when it lies on no screen at all. All arithmetic runs in 64 bits, so
 * extreme stored values cannot overflow before they are clamped.
 */
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace {
// A stored frame in 64 bits: an int position plus an int size overflows int.
struct Frame
{
    qint64 Left, Top, Width, Height;
    qint64 Right() const { return Left + Width; }    // exclusive
    qint64 Bottom() const { return Top + Height; }   // exclusive
};

// The length shared by [begin, end) and [areaBegin, areaEnd). For 0..100 against 80..200 this is
// 20, and 0 for spans that do not meet.
qint64 Overlap(qint64 begin, qint64 end, qint64 areaBegin, qint64 areaEnd)
{
    return std::max<qint64>(0, std::min(end, areaEnd) - std::max(begin, areaBegin));
}

// The space between two spans. For 0..100 against 150..300 this is 50, and 0 when the spans
// overlap or touch.
qint64 Gap(qint64 begin, qint64 end, qint64 areaBegin, qint64 areaEnd)
{
    return std::max<qint64>({0, areaBegin - end, begin - areaEnd});
}

qint64 IntersectionArea(const Frame &frame, const QRect &area)
{
    return Overlap(frame.Left, frame.Right(), area.left(), area.left() + area.width())
           * Overlap(frame.Top, frame.Bottom(), area.top(), area.top() + area.height());
}

// Squared distance between the frame and the area (0 when they touch).
double Distance(const Frame &frame, const QRect &area)
{
    const double dx = double(Gap(frame.Left, frame.Right(), area.left(), area.left() + area.width()));
    const double dy = double(Gap(frame.Top, frame.Bottom(), area.top(), area.top() + area.height()));
    return dx * dx + dy * dy;
}

// The area the frame lies on most or, lying on none, nearest to.
const QRect &HomeArea(const Frame &frame, const QList<QRect> &areas)
{
    // Starts at the first area so that a result always exists; RestoredFrame calls this only with
    // at least one area. bestArea starts at -1, so the first area replaces it.
    const QRect *home = &areas.front();
    qint64 bestArea = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const QRect &area : areas) {
        const qint64 shared = IntersectionArea(frame, area);
        const double distance = Distance(frame, area);
        // The test is strictly greater, so on a tie the earlier area stays. Distance decides only
        // while no area shares any pixels.
        if (shared > bestArea || (shared == 0 && bestArea == 0 && distance < bestDistance)) {
            home = &area;
            bestArea = shared;
            bestDistance = distance;
        }
    }
    return *home;
}

qint64 Clamp(qint64 value, qint64 low, qint64 high)
{
    return std::max(low, std::min(value, high));
}
} // namespace

bool PlatformReportsWindowPosition()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QRect RestoredFrame(int left, int top, int width, int height, QSize minimum, const QList<QRect> &screenAreas)
{
    // For example, a stored width of 10 with a minimum of 200 becomes 200.
    Frame frame{left, top, std::max(width, minimum.width()), std::max(height, minimum.height())};
    if (screenAreas.isEmpty()) {
        // No screen to go by: only keep the size sane and the numbers in range.
        constexpr qint64 far = 1 << 24;
        return QRect(int(Clamp(frame.Left, -far, far)), int(Clamp(frame.Top, -far, far)),
                     int(std::min<qint64>(frame.Width, far)), int(std::min<qint64>(frame.Height, far)));
    }
    const QRect &home = HomeArea(frame, screenAreas);
    frame.Width = std::min<qint64>(frame.Width, home.width());
    frame.Height = std::min<qint64>(frame.Height, home.height());

    const bool onAScreen = std::any_of(screenAreas.begin(), screenAreas.end(),
                                       [&frame](const QRect &area) { return IntersectionArea(frame, area) > 0; });
    // For example, a frame at left 5000 and width 400, against a home area 1920 wide at 0, gets
    // left 1520. The size was limited to the home area above, so the clamp bounds never cross.
    if (!onAScreen) {
        frame.Left = Clamp(frame.Left, home.left(), home.left() + home.width() - frame.Width);
        frame.Top = Clamp(frame.Top, home.top(), home.top() + home.height() - frame.Height);
    }
    return QRect(int(frame.Left), int(frame.Top), int(frame.Width), int(frame.Height));
}

QRect RestoredFrame(int left, int top, int width, int height, QSize minimum)
{
    QList<QRect> areas;
    // The available geometry leaves out task bars and panels.
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return RestoredFrame(left, top, width, height, minimum, areas);
}
