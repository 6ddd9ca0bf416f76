#pragma once

#include "platform/shell/ShellItem.h"
#include "platform/shell/ShellNames.h"

#include <QByteArray>

// The narrow text of a shell name record, by its kind:
//  - Wide: the UTF-16 text in the system's 8-bit encoding; the buffer goes
//    back to the shell allocator (and the record's pointer is cleared);
//  - Offset: the text from that byte offset into the item's identifier
//    bytes, up to its NUL;
//  - Inline: the text held in the record, up to a NUL;
//  - any other kind: the empty text.
QByteArray NameRecordText(NameRecord &record, const ShellItem &item);
