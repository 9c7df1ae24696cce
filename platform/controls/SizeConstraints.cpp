/*
 * Stores four size limits and hands them to the widget as its Qt minimum and maximum whenever one
 * changes.
 */
#include "platform/controls/SizeConstraints.h"

#include <QWidget>
#include <algorithm>

namespace morvane {

TSizeConstraints::TSizeConstraints(QWidget* widget) : TPersistent(widget), FWidget(widget) {}

void TSizeConstraints::Change(int& field, int value) {
    // Clamped before the comparison, so -5 on an open limit counts as no change.
    value = std::max(0, value);
    if (field != value) {
        field = value;
        Apply();
    }
}

void TSizeConstraints::Assign(TPersistent* Source) {
    if (const auto* other = qobject_cast<const TSizeConstraints*>(Source)) {
        SetMinWidth(other->FMinWidth);
        SetMinHeight(other->FMinHeight);
        SetMaxWidth(other->FMaxWidth);
        SetMaxHeight(other->FMaxHeight);
        return;
    }
    TPersistent::Assign(Source);
}

void TSizeConstraints::Apply() {
    if (FWidget == nullptr) {
        return;
    }
    const auto limit = [](int value) { return value > 0 ? value : QWIDGETSIZE_MAX; };
    FWidget->setMinimumSize(FMinWidth, FMinHeight);
    // The minimum wins over a smaller maximum: 200 and 100 give a maximum of 200. An open maximum
    // becomes QWIDGETSIZE_MAX.
    FWidget->setMaximumSize(std::max(FMinWidth, limit(FMaxWidth)),
                            std::max(FMinHeight, limit(FMaxHeight)));
}

} // namespace morvane
