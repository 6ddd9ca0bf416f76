#pragma once

#include <QString>

// The directory of the running executable, links resolved, ending in "/", in
// the form of NativeFileName.h (whatever bytes its path holds); empty when
// the system does not tell it.
QString ExecutableDirectory();
