#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Whether the platform can report where a window is. A Wayland client can
// neither learn nor choose its position: what Qt reports there is made up.
bool PlatformReportsWindowPosition();

// The outer frame in which to restore a window stored as left, top, width
// and height (any int values, as a settings file may hold), given the
// window's minimum size and the available area of each screen:
//  - the size is kept between the minimum and the available area of the
//    screen the frame lies on most (or nearest to), so that the window is
//    mapped and its backing store stays the size of a screen;
//  - a frame that then intersects no screen's available area is moved, size
//    kept, to the nearest place inside that screen's area.
// A frame that is partly on a screen keeps its position.
QRect RestoredFrame(int left, int top, int width, int height, QSize minimum, const QList<QRect> &screenAreas);

// The same for the screens the application has now.
QRect RestoredFrame(int left, int top, int width, int height, QSize minimum);
