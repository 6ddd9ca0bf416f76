#include "platform/files/ExecutableDirectory.h"

#include "platform/files/NativeFileName.h"

#include <QByteArray>
#include <climits>
#include <unistd.h>

QString ExecutableDirectory()
{
    // The kernel's link names the real file (links resolved) in its own
    // bytes; Qt's application path decodes them and loses any that are not
    // UTF-8. A deleted executable's link reads "<path> (deleted)", whose
    // directory part is still the right one.
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    if (length <= 0 || length >= path.size())
        return {};
    path.truncate(length);
    const qsizetype slash = path.lastIndexOf('/');
    if (!path.startsWith('/') || slash < 0)
        return {};
    return DecodeFileName(path.left(slash + 1));
}
