#pragma once

#include "controls/designer/PublishedProperties.h"

#include <QtDesigner/QExtensionFactory>
#include <QtDesigner/QExtensionManager>

#include <utility>

// An extension factory for the controls of one class (and its subclasses)
// that name their published properties: it hands out a Wrapper(object,
// underlying, parent) around the Interface extension Designer would hand out
// without it. To find that one it asks the manager again while standing
// aside, so the next factory in line (Designer's own) answers.
template <class Wrapper, class Interface>
class WrappingExtensionFactory : public QExtensionFactory
{
public:
    WrappingExtensionFactory(QExtensionManager *manager, QString className, QString iid)
        : QExtensionFactory(manager), FClassName(std::move(className)), FIid(std::move(iid))
    {
    }

    // Registers a factory with the manager, asked before those registered earlier.
    static void Register(QExtensionManager *manager, const QString &className, const QString &iid)
    {
        manager->registerExtensions(new WrappingExtensionFactory(manager, className, iid), iid);
    }

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        if (FStandingAside || iid != FIid || !object->inherits(FClassName.toLatin1().constData())
            || PublishedProperties(object).isEmpty())
            return nullptr;
        FStandingAside = true;
        QObject *underlying = extensionManager()->extension(object, iid);
        FStandingAside = false;
        if (!qobject_cast<Interface *>(underlying))
            return nullptr;
        return new Wrapper(object, underlying, parent);
    }

private:
    QString FClassName;
    QString FIid;
    mutable bool FStandingAside = false;
};
