#include "platform/palette/ComponentPalette.h"

#include <utility>

namespace {
RegistrationSink &CurrentSink()
{
    static RegistrationSink sink;
    return sink;
}
} // namespace

RegistrationSink SetRegistrationSink(RegistrationSink sink)
{
    return std::exchange(CurrentSink(), std::move(sink));
}

void RegisterComponents(const QString &page, const std::vector<ComponentClass> &classes)
{
    if (const RegistrationSink &sink = CurrentSink())
        sink(page, classes);
}
