// Makes the standard controls known to the form reader by class name.
#pragma once

namespace morvane {

// Registers TPanel, TForm, TTimer, TLabel, TCheckBox, TImage, TSplitter,
// TControlList and TSavePictureDialog. The form reader calls it before it
// reads a description; calling it again is harmless.
void RegisterStandardClasses();

} // namespace morvane
