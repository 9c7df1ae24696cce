/*
 * Hands the pack's controls to the class registry, CPanel and CSizeRow directly, button and
 * progress through their own registration functions.
 */
#include "pack/PackClasses.h"

#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.Progress.h"
#include "pack/Zorq.Visual.SizeRow.h"
#include "platform/base/ClassRegistry.h"

namespace morvane {

void RegisterPackClasses() {
    RegisterComponentClass<CPanel>();
    RegisterButtonClass();
    RegisterProgressClass();
    RegisterComponentClass<CSizeRow>();
}

} // namespace morvane
