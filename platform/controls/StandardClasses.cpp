/*
 * Enters the framework's component classes in the class registry, which the form reader needs
 * before it can create a control from its class name. The work is done once per process, on the
 * first call.
 */
#include "platform/controls/StandardClasses.h"

#include "platform/base/ClassRegistry.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ControlList.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/Panel.h"
#include "platform/controls/SaveDialog.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/Timer.h"

namespace morvane {

void RegisterStandardClasses() {
    // The initialiser of a local static runs on the first call alone, and C++ makes other threads
    // wait for it to finish.
    static const bool registered = [] {
        RegisterComponentClass<TPanel>();
        RegisterComponentClass<TForm>();
        RegisterComponentClass<TTimer>();
        RegisterComponentClass<TLabel>();
        RegisterComponentClass<TCheckBox>();
        RegisterComponentClass<TImage>();
        RegisterComponentClass<TSplitter>();
        RegisterComponentClass<TControlList>();
        RegisterComponentClass<TSavePictureDialog>();
        RegisterComponentClass<TEdit>();
        RegisterComponentClass<TOpenPlaceDialog>();
        return true;
    }();
    (void)registered;
}

} // namespace morvane
