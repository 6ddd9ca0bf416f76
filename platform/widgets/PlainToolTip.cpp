#include "platform/widgets/PlainToolTip.h"

#include "platform/text/DisplayText.h"

#include <QTextDocument>

QString PlainToolTip(const QString &text)
{
    const QString shown = CutForDisplay(text);
    if (!Qt::mightBeRichText(shown))
        return shown;
    // Escaped and with white space kept, it reads as the plain text would.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + shown.toHtmlEscaped() + QStringLiteral("</p>");
}
