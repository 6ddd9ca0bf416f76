// Program entry: the application, its title, the main window, the loop.
#include "app/PixelFont.h"
#include "app/TForm1.h"

#include "platform/TApplication.h"
#include "platform/TerminationSignals.h"

#include <QSessionManager>

int main(int argc, char **argv)
{
    // The clock takes no command-line options: Qt sees the program name only.
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    TApplication application(qtArgc, qtArgv);
    application.SetTitle(QStringLiteral("Vespera"));
    SubstituteDesignFaces();
    try {
        TForm1 form;

        // The end of the desktop session and the usual termination signals
        // close the window the normal way, so that its state is saved.
        TerminationSignals termination(&form);
        QObject::connect(&application, &QGuiApplication::commitDataRequest, &form,
                         [&form](QSessionManager &) { form.close(); });

        form.show();
        application.exec();
    } catch (const std::exception &error) {
        ShowException(error);
    }
    return 0;
}
