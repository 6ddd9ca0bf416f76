#include "app/SessionSave.h"

#include "app/TForm1.h"
#include "platform/application/TApplication.h"

#include <QGuiApplication>
#include <QSessionManager>

void SaveForSession(TForm1 &form)
{
    // Neither closes nor quits: if the session goes on, so does the clock,
    // and if it ends, the state is already saved.
    Guard([&form] { form.FormClose(&form); })();
}

void SaveWhenTheSessionAsks(QGuiApplication &application, TForm1 &form)
{
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager &) { SaveForSession(form); });
}
