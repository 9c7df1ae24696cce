// The window over files that hold copies of one another's icons: a.exe red
// and green, b.dll green, red and red, c.dll blue (six icons, three
// pictures), and the fold and group-by-file options set as a click sets them.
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
    // The window created, shown and loaded from the files added.
    void LoadWindow() {
        CreateWindow();
        Show();
        form->LoadIcons();
    }
    void SetFold(bool on) {
        form->CheckBox6->SetChecked(on);
        form->CheckBox6Click(form->CheckBox6);
    }
    void SetGroup(bool on) {
        form->CheckBox10->SetChecked(on);
        form->CheckBox10Click(form->CheckBox10);
    }
};

} // namespace morvane::test
