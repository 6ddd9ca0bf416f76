#include "platform/DisplayText.h"

#include <QTextDocument>

QString CutForDisplay(const QString &text, qsizetype limit)
{
    if (text.size() <= limit || limit < 1)
        return text;
    qsizetype kept = limit - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + u'…';
}

QString PlainToolTip(const QString &text)
{
    const QString shown = CutForDisplay(text);
    if (!Qt::mightBeRichText(shown))
        return shown;
    // Escaped and with white space kept, it reads as the plain text would.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + shown.toHtmlEscaped() + QStringLiteral("</p>");
}
