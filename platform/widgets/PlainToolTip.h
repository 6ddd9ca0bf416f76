#pragma once

#include <QString>

// A tooltip that shows text exactly as it stands. Qt shows a tooltip as rich
// text when it looks like markup, so such a text is escaped; the text is cut
// as for a label (see DisplayText.h).
QString PlainToolTip(const QString &text);
