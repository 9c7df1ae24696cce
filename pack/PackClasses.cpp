#include "pack/PackClasses.h"

#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/base/ClassRegistry.h"

namespace morvane {

void RegisterPackClasses() {
    RegisterComponentClass<CPanel>();
    RegisterButtonClass();
    RegisterProgressClass();
}

} // namespace morvane
