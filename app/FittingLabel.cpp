#include "app/FittingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {
int TextWidth(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// Sizes are kept in the unit the font was given in.
bool InPixels(const QFont &font)
{
    return font.pixelSize() > 0;
}

double FontSize(const QFont &font)
{
    return InPixels(font) ? font.pixelSize() : font.pointSizeF();
}

QFont Resized(QFont font, double size)
{
    if (InPixels(font))
        font.setPixelSize(std::max(1, int(size)));
    else
        font.setPointSizeF(std::max(1.0, size));
    return font;
}
} // namespace

FittingLabel::FittingLabel(QWidget *parent) : QLabel(parent) {}

int FittingLabel::TextRoom() const
{
    return contentsRect().width() - 2 * margin();
}

QFont FittingLabel::FittedFont() const
{
    const QFont design = font();
    const QString shown = text();
    const int room = TextRoom();
    const int width = TextWidth(design, shown);
    if (width <= room || shown.isEmpty())
        return design;
    // Scale down in proportion, then step down until it fits: glyph widths
    // do not scale exactly with the size.
    constexpr double smallest = 1.0;
    double size = std::max(smallest, FontSize(design) * std::max(room, 0) / width);
    QFont fitted = Resized(design, size);
    while (size > smallest && TextWidth(fitted, shown) > room) {
        size = std::max(smallest, std::floor(size) - 1);
        fitted = Resized(design, size);
    }
    return fitted;
}

void FittingLabel::paintEvent(QPaintEvent *event)
{
    const QFont fitted = FittedFont();
    if (fitted == font()) {
        QLabel::paintEvent(event);
        return;
    }
    // Drawn as the label draws plain text, in the fitted font.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(fitted);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), text(), foregroundRole());
}
