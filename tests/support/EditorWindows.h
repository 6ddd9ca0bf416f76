#pragma once

#include "app/TForm2.h"

#include <QApplication>

// Runs the deletions queued by closed editors (deleteLater), which no event
// loop runs in a test.
inline void ProcessDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Destroys every target editor still open, so that none outlives its test.
inline void DeleteEditors()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<TForm2 *>(window))
            delete window;
}
