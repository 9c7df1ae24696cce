// A GUI application for the whole test run (theme icons need one).
#include "common/GuiEnvironment.h"
