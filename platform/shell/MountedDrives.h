#pragma once

#include "platform/seams/ReplaceableSeam.h"
#include "platform/shell/MountTableSource.h"
#include "platform/shell/ShellDrives.h"

#include <memory>
#include <vector>

// The drives of the mount table, with letters that hold for the life of the
// table: C is the system root "/"; the first read gives the user's drives
// D, E, ... in mount-point order; a drive mounted later takes the next letter
// never handed out; a drive that goes away leaves its letter unused (the same
// device mounted at the same place again gets it back). Past Z there are no
// more drives.
//
// The table is read on first use and again only when its source reports a
// change; in between, asking for it touches neither the table nor any mount.
std::vector<ShellDrive> MountedDriveTable();

// Where the mount table comes from; without a replacement, this process's
// kernel table. Another source starts a new table at its next use: letters
// are handed out afresh.
ReplaceableSeam<std::shared_ptr<MountTableSource>> &MountTableSeam();
