#pragma once

#include <QtDesigner/QExtensionFactory>
#include <QtDesigner/QExtensionManager>

// An extension factory that wraps what Designer would hand out without it:
// it asks the manager again while standing aside, so the next factory in
// line (Designer's own) answers.
class DelegatingExtensionFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject *UnderlyingExtension(QObject *object, const QString &iid) const
    {
        if (FStandingAside)
            return nullptr;
        FStandingAside = true;
        QObject *underlying = extensionManager()->extension(object, iid);
        FStandingAside = false;
        return underlying;
    }
    bool StandingAside() const { return FStandingAside; }

private:
    mutable bool FStandingAside = false;
};
