/*
 * Forwards palette registrations to the installed sink; with none installed, they are dropped.
 */
#include "platform/palette/ComponentPalette.h"

ReplaceableSeam<RegistrationSink> &RegistrationSeam()
{
    // Made on first use, so it can be used even during static initialisation.
    static ReplaceableSeam<RegistrationSink> seam;
    return seam;
}

void RegisterComponents(const QString &page, const std::vector<ComponentClass> &classes)
{
    if (const RegistrationSink &sink = RegistrationSeam().Replacement())
        sink(page, classes);
}
