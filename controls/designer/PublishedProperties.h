#pragma once

#include <QMetaClassInfo>
#include <QObject>
#include <QStringList>

// The Qt properties a control publishes for form design, from its class info
// "PublishedProperties" (names separated by blanks); empty when it names none.
inline QStringList PublishedProperties(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfClassInfo("PublishedProperties");
    if (index < 0)
        return {};
    return QString::fromLatin1(meta->classInfo(index).value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
