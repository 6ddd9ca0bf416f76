#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

QString ResolveWriteTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    // canonicalFilePath() needs the target to exist; follow links one by one
    // instead, with a bound against loops.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

bool IsReadOnlyFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & writeBits);
}

bool ReplaceFileContents(const QString &target, const QByteArray &contents)
{
    // QSaveFile writes a temporary file in the target's directory, keeps the
    // existing file's permissions and renames on commit; it removes the
    // temporary file when anything fails.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // Make the data durable before the rename publishes it.
    if (::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
