/*
 * Registers TSpeedButtonEx on the palette page "Velk" with the header that forms include for it.
 */
#include "controls/TSpeedButtonEx.h"

#include "platform/palette/ComponentPalette.h"

namespace SpeedButtonEx {
void Register()
{
    RegisterComponent<TSpeedButtonEx>(QStringLiteral("Velk"), QStringLiteral("controls/TSpeedButtonEx.h"));
}
} // namespace SpeedButtonEx
