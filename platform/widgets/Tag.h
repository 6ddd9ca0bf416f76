#pragma once

#include <QObject>
#include <QVariant>

// Every control and menu item may carry an integer Tag (slot numbers, view
// modes). It lives in a dynamic property so widgets and actions share one form.
inline int Tag(const QObject *object)
{
    return object ? object->property("Tag").toInt() : 0;
}

inline void SetTag(QObject *object, int tag)
{
    object->setProperty("Tag", tag);
}
