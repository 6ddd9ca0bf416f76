#pragma once

#include <QListWidget>

// A list of the folders at the root of one drive: the partner a drive combo
// box switches. Drive 0 means no drive and an empty list.
class TDirectoryListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    char Drive() const { return FDrive; }
    void SetDrive(char letter);

    // The folder shown: the drive's root path; empty without a drive.
    QByteArray Directory() const { return FDirectory; }

private:
    char FDrive = 0;
    QByteArray FDirectory;
};
