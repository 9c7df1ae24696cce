// Makes the pack's controls known to the form reader by class name.
#pragma once

namespace morvane {

// Registers every control class of the pack (CPanel, ...); call once before
// reading a form description that uses them. Calling it again is harmless.
void RegisterPackClasses();

} // namespace morvane
