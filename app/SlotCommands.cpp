// The target slot commands of the main window: switching, registering,
// clearing and the buttons' tooltips.
#include "app/TForm1.h"

void TForm1::ChangeTarget(QObject *) {}
void TForm1::SetTarget(QObject *) {}
void TForm1::PopupMenu1Popup(QObject *) {}
void TForm1::ClearTarget(QObject *) {}
void TForm1::AppHint(QObject *) {}
