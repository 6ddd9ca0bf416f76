// Program entry: the application, its title, the main window, the loop.
#include "app/PixelFont.h"
#include "app/SessionSave.h"
#include "app/TForm1.h"

#include "platform/application/TApplication.h"
#include "platform/application/TerminationSignals.h"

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

        // The usual termination signals close the window the normal way, so
        // that its state is saved; the session's save request saves it too.
        TerminationSignals termination(&form);
        SaveWhenTheSessionAsks(application, form);

        form.show();
        application.exec();
    } catch (const std::exception &error) {
        ShowException(error);
    }
    return 0;
}
