/*
 * The published names are read once, at construction. A property is shown only when Designer's
 * sheet shows it and its name is published.
 */
#include "controls/designer/PublishedPropertySheet.h"

PublishedPropertySheet::PublishedPropertySheet(QObject *control, QObject *underlying, QObject *parent)
    : QObject(parent), FSheet(underlying), FPublished(PublishedProperties(control))
{
}

bool PublishedPropertySheet::isVisible(int index) const
{
    return FSheet && Sheet()->isVisible(index) && FPublished.contains(Sheet()->propertyName(index));
}
