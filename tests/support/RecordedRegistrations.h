#pragma once

#include "platform/palette/ComponentPalette.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

// The (palette page, class name) pairs that registerClasses puts on the
// palette, caught by a sink that is put back afterwards.
inline std::vector<std::pair<QString, QString>> RecordedRegistrations(const std::function<void()> &registerClasses)
{
    std::vector<std::pair<QString, QString>> registered;
    {
        const ScopedReplacement collecting(RegistrationSeam(), [&](const QString &page,
                                                                   const std::vector<ComponentClass> &classes) {
            for (const ComponentClass &component : classes)
                registered.emplace_back(page, component.ClassName);
        });
        registerClasses();
    }
    return registered;
}
