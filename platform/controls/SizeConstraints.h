// The smallest and largest size a control may take, as a form description
// stores it (Constraints.MinWidth, ...). 0 leaves that limit open.
#pragma once

#include "platform/base/Persistent.h"

class QWidget;

namespace morvane {

class TSizeConstraints : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE SetMaxHeight)
    Q_CLASSINFO("Default.MinWidth", "0")
    Q_CLASSINFO("Default.MinHeight", "0")
    Q_CLASSINFO("Default.MaxWidth", "0")
    Q_CLASSINFO("Default.MaxHeight", "0")
public:
    // Limits `widget`; a widget already outside them is resized into them.
    explicit TSizeConstraints(QWidget* widget);

    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int value) { Change(FMinWidth, value); }
    void SetMinHeight(int value) { Change(FMinHeight, value); }
    void SetMaxWidth(int value) { Change(FMaxWidth, value); }
    void SetMaxHeight(int value) { Change(FMaxHeight, value); }

    void Assign(TPersistent* Source) override;

private:
    void Change(int& field, int value);
    void Apply();

    QWidget* FWidget;
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};

} // namespace morvane
