#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

// Design-time registration: a control unit's Register() hands its classes to
// RegisterComponents() with the palette page they belong on. Whoever collects
// them (the Qt Designer plugin, a test) installs a sink first; without one the
// registration goes nowhere, as in the running program.
struct ComponentClass
{
    QString ClassName;    // e.g. "TFolderTree"
    QString IncludeFile;  // header a form includes, e.g. "controls/TFolderTree.h"
    std::function<QWidget *(QWidget *parent)> Create;
};

using RegistrationSink = std::function<void(const QString &page, const std::vector<ComponentClass> &classes)>;

// Whoever collects the registrations; without a replacement, nobody.
ReplaceableSeam<RegistrationSink> &RegistrationSeam();

void RegisterComponents(const QString &page, const std::vector<ComponentClass> &classes);

// The usual Register(): one control class, named as its meta-object names it,
// on one palette page.
template <class Control>
void RegisterComponent(const QString &page, const QString &includeFile)
{
    RegisterComponents(page, {{QString::fromLatin1(Control::staticMetaObject.className()), includeFile,
                               [](QWidget *parent) -> QWidget * { return new Control(parent); }}});
}
