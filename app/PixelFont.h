#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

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

// The faces the windows ask for are rarely installed here. Name the closest
// free faces, so that Japanese text is set in a proportional gothic instead
// of whatever fallback the font configuration picks.
inline void SubstituteDesignFaces()
{
    QFont::insertSubstitutions(GothicFace(), QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                              QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), QStringList{QStringLiteral("Liberation Sans"),
                                                        QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
}
