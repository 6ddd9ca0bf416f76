#include "controls/TSpeedButtonEx.h"

#include "platform/ComponentPalette.h"

namespace SpeedButtonEx {
void Register()
{
    RegisterComponents(QStringLiteral("Velk"),
                       {{QStringLiteral("TSpeedButtonEx"), QStringLiteral("controls/TSpeedButtonEx.h"),
                         [](QWidget *parent) -> QWidget * { return new TSpeedButtonEx(parent); }}});
}
} // namespace SpeedButtonEx
