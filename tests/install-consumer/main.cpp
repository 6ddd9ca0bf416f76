// Places each control on a form, shows it and reports what it holds.

#include <controls/TDriveComboEx.h>
#include <controls/TFolderTree.h>
#include <controls/TSpeedButtonEx.h>

#include <QApplication>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *button = new TSpeedButtonEx(&form);
    auto *drives = new TDriveComboEx(&form);
    auto *tree = new TFolderTree(&form);
    auto *folders = new TDirectoryListBox(&form);
    drives->SetDirList(folders);
    // Each pointer is cast to QWidget * so the braced list has one element type; the layout stacks
    // the four controls top to bottom in this order.
    for (QWidget *control : {static_cast<QWidget *>(button), static_cast<QWidget *>(drives),
                             static_cast<QWidget *>(tree), static_cast<QWidget *>(folders)})
        layout->addWidget(control);
    form.show();
    // No event loop runs here, so the events queued by show() are handled once before the controls
    // are read.
    QApplication::processEvents();

    std::printf("TSpeedButtonEx shown: %d\n", button->isVisible());
    std::printf("TDriveComboEx drives: %d, current %c\n", drives->count(), drives->DriveLetter());
    std::printf("TFolderTree drive %c, top node \"%s\" with %d folders\n", tree->Drive(),
                qPrintable(tree->TopNode(0)->Text()), tree->TopNode(0)->Count());
    // The exit status is 0 only when the button is visible, the combo lists at least one drive,
    // and the tree is on drive C with one top node holding at least one folder; otherwise it is 1.
    const bool ok = button->isVisible() && drives->count() > 0 && tree->Drive() == 'C' && tree->TopCount() == 1
                    && tree->TopNode(0)->Count() > 0;
    return ok ? 0 : 1;
}
