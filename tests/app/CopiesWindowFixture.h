// The window over files that hold copies of one another's icons: a.exe red
// and green, b.dll green, red and red, c.dll blue (six icons, three
// pictures), and the group-by-file option set as a click sets it.
#pragma once

#include "WindowFixture.h"

namespace morvane::test {

class CopiesWindowFixture : public WindowFixture {
protected:
    void AddFilesWithCopies() {
        AddFile(QStringLiteral("a.exe"), {kRed, kGreen});
        AddFile(QStringLiteral("b.dll"), {kGreen, kRed, kRed});
        AddFile(QStringLiteral("c.dll"), {kBlue});
    }
    void SetGroup(bool on) {
        form->CheckBox10->SetChecked(on);
        form->CheckBox10Click(form->CheckBox10);
    }
};

} // namespace morvane::test
