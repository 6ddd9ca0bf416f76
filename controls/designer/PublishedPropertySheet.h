/*
 * Declares a property sheet that forwards every call to Designer's own sheet, which it holds
 * through a guarded pointer. Only isVisible differs, and it is defined in the .cpp. Once
 * Designer's sheet is destroyed, each call falls back to a neutral answer: zero properties, index
 * -1, empty strings and values, false, or a setter that does nothing.
 */
#pragma once

#include "controls/designer/PublishedProperties.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtDesigner/QDesignerPropertySheetExtension>

// Designer's property sheet for such a control: the sheet Designer would use
// anyway, with every property it does not publish hidden from the property
// editor. Everything else passes through.
class PublishedPropertySheet : public QObject, public QDesignerPropertySheetExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerPropertySheetExtension)
public:
    PublishedPropertySheet(QObject *control, QObject *underlying, QObject *parent);

    // Each forwarding member tests FSheet first, because the QPointer becomes null when Designer's
    // factory deletes its sheet, and Sheet() would then return null.
    int count() const override { return FSheet ? Sheet()->count() : 0; }
    int indexOf(const QString &name) const override { return FSheet ? Sheet()->indexOf(name) : -1; }
    QString propertyName(int index) const override { return FSheet ? Sheet()->propertyName(index) : QString(); }
    QString propertyGroup(int index) const override { return FSheet ? Sheet()->propertyGroup(index) : QString(); }
    void setPropertyGroup(int index, const QString &group) override
    {
        if (FSheet)
            Sheet()->setPropertyGroup(index, group);
    }
    bool hasReset(int index) const override { return FSheet && Sheet()->hasReset(index); }
    // Reports false when nothing could be forwarded, the same answer as a failed reset.
    bool reset(int index) override { return FSheet && Sheet()->reset(index); }
    bool isVisible(int index) const override;
    // Forwarded unchanged, so Designer may mark an unpublished property visible, but isVisible
    // still hides it because its name is not published.
    void setVisible(int index, bool visible) override
    {
        if (FSheet)
            Sheet()->setVisible(index, visible);
    }
    bool isAttribute(int index) const override { return FSheet && Sheet()->isAttribute(index); }
    void setAttribute(int index, bool attribute) override
    {
        if (FSheet)
            Sheet()->setAttribute(index, attribute);
    }
    QVariant property(int index) const override { return FSheet ? Sheet()->property(index) : QVariant(); }
    void setProperty(int index, const QVariant &value) override
    {
        if (FSheet)
            Sheet()->setProperty(index, value);
    }
    bool isChanged(int index) const override { return FSheet && Sheet()->isChanged(index); }
    void setChanged(int index, bool changed) override
    {
        if (FSheet)
            Sheet()->setChanged(index, changed);
    }
    bool isEnabled(int index) const override { return FSheet && Sheet()->isEnabled(index); }

private:
    // qobject_cast gives the interface part of the object. It is null when FSheet is null; the
    // factory already refuses an underlying object that lacks the interface.
    QDesignerPropertySheetExtension *Sheet() const { return qobject_cast<QDesignerPropertySheetExtension *>(FSheet); }

    QPointer<QObject> FSheet;  // Designer's, owned by its factory
    // The names split from the class info. isVisible compares them case-sensitively with
    // propertyName.
    QStringList FPublished;
};
