/*
 * Builds Qt style sheets for menus and dialogs from TColor values. Both functions take the font
 * from the control and pass their colours through CssColor into the numbered markers. Colours are
 * resolved at the call, so a later change of accent or style shows only after styling again.
 */
#include "pack/Zorq.Visual.Menu.h"

#include "platform/controls/Controls.h"
#include "platform/graphics/VisualStyle.h"

#include <QColor>
#include <QDialog>
#include <QMenu>

namespace morvane {

namespace {

// The active style resolves system colours such as clWindowText first; name() then gives the
// #rrggbb text a style sheet reads.
QString CssColor(TColor color) {
    const TColor rgb = TStyleManager::ActiveStyle().GetSystemColor(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)).name();
}

// The face of the header bar and the panels' grey, as the window uses them.
constexpr TColor kMenuFace = 0xF3F3F3;
// All these greys have three equal bytes, so the order of red and blue in a TColor makes no
// difference.
constexpr TColor kMenuBorder = 0xC8C8C8;
constexpr TColor kSeparator = 0xDADADA;
constexpr TColor kButtonFace = 0xFBFBFB;

} // namespace

void StyleMenu(QMenu* menu, const TControl& control, CAccentColor accent) {
    menu->setFont(control.Font().ToQFont());
    // The disabled rule follows the selected one: with equal weight the later wins, so a disabled
    // item under the mouse keeps grey text.
    menu->setStyleSheet(
        QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 4px 0px; }"
                       "QMenu::item { color: %3; padding: 6px 28px 6px 16px; margin: 0px 4px;"
                       " border-radius: 4px; }"
                       "QMenu::item:selected { background: %4; color: white; }"
                       "QMenu::item:disabled { color: %5; }"
                       "QMenu::separator { height: 1px; background: %6; margin: 4px 8px; }")
            .arg(CssColor(kMenuFace), CssColor(kMenuBorder), CssColor(clWindowText),
                 CssColor(GetAccentColor(accent)), CssColor(clGrayText), CssColor(kSeparator)));
}

void StyleDialog(QDialog* dialog, const TControl& control, CAccentColor accent) {
    dialog->setFont(control.Font().ToQFont());
    const QString accentColor = CssColor(GetAccentColor(accent));
    // Repeated markers all take the same value, so %5 colours the text selection, the focus and
    // hover borders and the default button.
    dialog->setStyleSheet(
        QStringLiteral(
            "QDialog { background: %1; }"
            "QLabel { color: %2; }"
            "QLineEdit { background: %3; color: %2; border: 1px solid %4; border-radius: 4px;"
            " padding: 4px 6px; selection-background-color: %5; }"
            "QLineEdit:focus { border: 1px solid %5; }"
            "QPushButton { background: %6; color: %2; border: 1px solid %4; border-radius: 4px;"
            " padding: 5px 16px; min-width: 64px; }"
            "QPushButton:hover { border: 1px solid %5; }"
            "QPushButton:default { background: %5; color: white; border: 1px solid %5; }"
            "QPushButton:disabled { color: %7; }")
            .arg(CssColor(kMenuFace), CssColor(clWindowText), CssColor(clWindow),
                 CssColor(kMenuBorder), accentColor, CssColor(kButtonFace), CssColor(clGrayText)));
}

} // namespace morvane
