#include "pack/PackClasses.h"

#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "platform/ClassRegistry.h"

namespace morvane {

void RegisterPackClasses() {
    RegisterComponentClass<CPanel>();
    RegisterButtonClass();
}

} // namespace morvane
