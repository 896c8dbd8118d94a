// A core file that reaches up a floor: the include check must name both lines.
#include "depreciation/engine.h"
#include <QString>
