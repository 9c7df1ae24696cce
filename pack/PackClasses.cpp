#include "pack/PackClasses.h"

#include "pack/Zorq.Visual.Panels.h"
#include "platform/ClassRegistry.h"

namespace morvane {

void RegisterPackClasses() {
    RegisterComponentClass<CPanel>();
}

} // namespace morvane
