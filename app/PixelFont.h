#pragma once

#include <QFont>
#include <QString>

// The clock's windows were laid out with fonts sized in pixels.
inline QFont PixelFont(const QString &family, int pixelSize, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The Japanese proportional gothic face of the windows' texts.
inline QString GothicFace()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}
