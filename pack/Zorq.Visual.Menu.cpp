#include "pack/Zorq.Visual.Menu.h"

#include "platform/controls/Controls.h"
#include "platform/graphics/VisualStyle.h"

#include <QColor>
#include <QMenu>

namespace morvane {

namespace {

QString CssColor(TColor color) {
    const TColor rgb = TStyleManager::ActiveStyle().GetSystemColor(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)).name();
}

// The face of the header bar and the panels' grey, as the window uses them.
constexpr TColor kMenuFace = 0xF3F3F3;
constexpr TColor kMenuBorder = 0xC8C8C8;
constexpr TColor kSeparator = 0xDADADA;

} // namespace

void StyleMenu(QMenu* menu, const TControl& control, CAccentColor accent) {
    menu->setFont(control.Font().ToQFont());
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

} // namespace morvane
