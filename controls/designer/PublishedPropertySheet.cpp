#include "controls/designer/PublishedPropertySheet.h"

#include <QMetaClassInfo>

#include <utility>

QStringList PublishedProperties(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfClassInfo("PublishedProperties");
    if (index < 0)
        return {};
    return QString::fromLatin1(meta->classInfo(index).value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

PublishedPropertySheet::PublishedPropertySheet(QObject *underlying, QStringList published, QObject *parent)
    : QObject(parent), FSheet(underlying), FPublished(std::move(published))
{
}

bool PublishedPropertySheet::isVisible(int index) const
{
    return FSheet && Sheet()->isVisible(index) && FPublished.contains(Sheet()->propertyName(index));
}

PublishedPropertySheetFactory::PublishedPropertySheetFactory(QExtensionManager *manager, QString className)
    : DelegatingExtensionFactory(manager), FClassName(std::move(className))
{
}

QObject *PublishedPropertySheetFactory::createExtension(QObject *object, const QString &iid, QObject *parent) const
{
    if (StandingAside() || iid != QLatin1String(Q_TYPEID(QDesignerPropertySheetExtension))
        || !object->inherits(FClassName.toLatin1().constData()))
        return nullptr;
    const QStringList published = PublishedProperties(object);
    if (published.isEmpty())
        return nullptr;
    QObject *underlying = UnderlyingExtension(object, iid);
    if (!qobject_cast<QDesignerPropertySheetExtension *>(underlying))
        return nullptr;
    return new PublishedPropertySheet(underlying, published, parent);
}
