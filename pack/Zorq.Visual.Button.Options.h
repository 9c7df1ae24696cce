// The option groups of the custom button. Each is owned by one CButton (its
// Owner) and published as a class-typed property, so form descriptions hold
// their values as nested properties such as Colors.Enter.
//
// Stored tests: most groups write their values only while their Owner is a
// button, and asking repaints that button (the form writer asks once per
// property). Underline and animation values are always written.
#pragma once

#include "pack/Zorq.Components.h"
#include "pack/Zorq.Visual.Button.Types.h"
#include "platform/base/Colors.h"
#include "platform/base/Persistent.h"
#include "platform/graphics/Graphic.h"

namespace morvane {

class CButton;

// The button that owns the group, or nullptr when the owner is anything else.
CButton* OwningButton(const TMPersistent* group);
// Stored test shared by the groups: true for a group owned by a button, which
// then repaints.
bool StoredWhileOwnedByButton(const TMPersistent* group);

class CButtonPresets : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(morvane::CButtonPreset Kind READ Kind WRITE SetKind)
    Q_PROPERTY(bool PenColorAuto READ PenColorAuto WRITE SetPenColorAuto)
    Q_PROPERTY(bool ApplyOnce READ ApplyOnce WRITE SetApplyOnce)
    Q_PROPERTY(bool IgnoreGlobalSync READ IgnoreGlobalSync WRITE SetIgnoreGlobalSync)
    Q_CLASSINFO("ColorProperties", "Color")
public:
    explicit CButtonPresets(QObject* AOwner) : TMPersistent(AOwner) {}

    TColor Color() const { return FrColor; }
    void SetColor(TColor value) { FrColor = value; }
    CButtonPreset Kind() const { return FpKind; }
    void SetKind(CButtonPreset value) { FpKind = value; }
    bool PenColorAuto() const { return FAutoPen; }
    void SetPenColorAuto(bool value) { FAutoPen = value; }
    bool ApplyOnce() const { return FApplyOnce; }
    void SetApplyOnce(bool value) { FApplyOnce = value; }
    bool IgnoreGlobalSync() const { return FIgnGbSync; }
    void SetIgnoreGlobalSync(bool value) { FIgnGbSync = value; }

    Q_INVOKABLE bool IsColorStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsKindStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsPenColorAutoStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsApplyOnceStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsIgnoreGlobalSyncStored() const { return StoredWhileOwnedByButton(this); }

private:
    TColor FrColor = 0;
    CButtonPreset FpKind = cbprCustom;
    bool FAutoPen = false;
    bool FApplyOnce = false;
    bool FIgnGbSync = false;
};

// The accent bar along the bottom edge. Every writer repaints the owner.
class CButtonUnderLine : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Enable READ Enable WRITE SetEnable)
    Q_PROPERTY(bool UnderLineRound READ UnderLineRound WRITE SetUnderLineRound)
    Q_PROPERTY(int UnderLineThicknes READ UnderLineThicknes WRITE SetUnderLineThicknes)
public:
    explicit CButtonUnderLine(QObject* AOwner) : TMPersistent(AOwner) {}

    bool Enable() const { return FUnderLn; }
    void SetEnable(bool value);
    bool UnderLineRound() const { return FUnderLnRound; }
    void SetUnderLineRound(bool value);
    int UnderLineThicknes() const { return FUnderThick; }
    void SetUnderLineThicknes(int value);

private:
    // Presets write the fields directly: they run inside painting.
    friend class CButton;
    void RepaintOwner();

    int FUnderThick = 0;
    bool FUnderLn = false;
    bool FUnderLnRound = false;
};

// Colours per state; BLine is the underline (Colors) or the text of a
// disabled flat button (TextColors).
class CButtonColors : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Enter READ Enter WRITE SetEnter)
    Q_PROPERTY(int Leave READ Leave WRITE SetLeave)
    Q_PROPERTY(int Down READ Down WRITE SetDown)
    Q_PROPERTY(int BLine READ BLine WRITE SetBLine)
    Q_CLASSINFO("ColorProperties", "Enter,Leave,Down,BLine")
public:
    explicit CButtonColors(QObject* AOwner) : TMPersistent(AOwner) {}

    TColor Enter() const { return FEnter; }
    void SetEnter(TColor value) { FEnter = value; }
    TColor Leave() const { return FLeave; }
    void SetLeave(TColor value) { FLeave = value; }
    TColor Down() const { return FDown; }
    void SetDown(TColor value) { FDown = value; }
    TColor BLine() const { return FLine; }
    void SetBLine(TColor value) { FLine = value; }
    // The colour of a state.
    TColor ForState(CButtonState state) const;

    Q_INVOKABLE bool IsEnterStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsLeaveStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsDownStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsBLineStored() const { return StoredWhileOwnedByButton(this); }

private:
    TColor FEnter = 0;
    TColor FLeave = 0;
    TColor FDown = 0;
    TColor FLine = 0;
};

class CButtonGradientSet : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Enter READ Enter WRITE SetEnter)
    Q_PROPERTY(int Leave READ Leave WRITE SetLeave)
    Q_PROPERTY(int Down READ Down WRITE SetDown)
    Q_CLASSINFO("ColorProperties", "Enter,Leave,Down")
public:
    explicit CButtonGradientSet(QObject* AOwner) : TMPersistent(AOwner) {}

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    TColor Enter() const { return FEnter; }
    void SetEnter(TColor value) { FEnter = value; }
    TColor Leave() const { return FLeave; }
    void SetLeave(TColor value) { FLeave = value; }
    TColor Down() const { return FDown; }
    void SetDown(TColor value) { FDown = value; }
    TColor ForState(CButtonState state) const;

    Q_INVOKABLE bool IsEnabledStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsEnterStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsLeaveStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsDownStored() const { return StoredWhileOwnedByButton(this); }

private:
    TColor FEnter = 0;
    TColor FLeave = 0;
    TColor FDown = 0;
    bool FEnabled = false;
};

// Caption size fitted to the width; a limit of -1 means none.
class CButtonFontAutoSize : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
public:
    explicit CButtonFontAutoSize(QObject* AOwner) : TMPersistent(AOwner) {}

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    int Max() const { return FMax; }
    void SetMax(int value) { FMax = value; }
    int Min() const { return FMin; }
    void SetMin(int value) { FMin = value; }

    Q_INVOKABLE bool IsEnabledStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsMaxStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsMinStored() const { return StoredWhileOwnedByButton(this); }

private:
    bool FEnabled = false;
    int FMax = 0;
    int FMin = 0;
};

// The state fade (FadeAnimation, FASpeed steps) and the press animation
// (PressAnimation: PAShrinkAmount steps, PADelay ms apart).
class CButtonAnimations : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(bool PressAnimation READ PressAnimation WRITE SetPressAnimation)
    Q_PROPERTY(int PADelay READ PADelay WRITE SetPADelay)
    Q_PROPERTY(int PAShrinkAmount READ PAShrinkAmount WRITE SetPAShrinkAmount)
    Q_PROPERTY(
        morvane::CButtonAnimateEngine PAAnimateEngine READ PAAnimateEngine WRITE SetPAAnimateEngine)
    Q_PROPERTY(bool FadeAnimation READ FadeAnimation WRITE SetFadeAnimation)
    Q_PROPERTY(int FASpeed READ FASpeed WRITE SetFASpeed)
public:
    explicit CButtonAnimations(QObject* AOwner) : TMPersistent(AOwner) {}

    bool PressAnimation() const { return FPAn; }
    void SetPressAnimation(bool value) { FPAn = value; }
    int PADelay() const { return FAnimdelay; }
    void SetPADelay(int value) { FAnimdelay = value; }
    int PAShrinkAmount() const { return FAnimshq; }
    void SetPAShrinkAmount(int value) { FAnimshq = value; }
    CButtonAnimateEngine PAAnimateEngine() const { return FAnimateEngine; }
    void SetPAAnimateEngine(CButtonAnimateEngine value) { FAnimateEngine = value; }
    bool FadeAnimation() const { return FFadeAnimation; }
    void SetFadeAnimation(bool value) { FFadeAnimation = value; }
    int FASpeed() const { return FFadeSpeed; }
    void SetFASpeed(int value) { FFadeSpeed = value; }

    // The number of fade steps actually used: FASpeed, and 1 when FASpeed is
    // 0 or less (the fade weight divides 255 by it).
    int FadeSteps() const { return FFadeSpeed < 1 ? 1 : FFadeSpeed; }

private:
    bool FPAn = false;
    bool FFadeAnimation = false;
    int FAnimdelay = 0;
    int FAnimshq = 0;
    int FFadeSpeed = 0;
    CButtonAnimateEngine FAnimateEngine = cbneComponent;
};

// The frame around the face and the colour outside the rounded face.
class CButtonPen : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(
        bool EnableAlternativeColors READ EnableAlternativeColors WRITE SetEnableAlternativeColors)
    Q_PROPERTY(bool FormSyncedColor READ FormSyncedColor WRITE SetFormSyncedColor)
    Q_PROPERTY(int AltHoverColor READ AltHoverColor WRITE SetAltHoverColor)
    Q_PROPERTY(int AltPressColor READ AltPressColor WRITE SetAltPressColor)
    Q_PROPERTY(bool GlobalPresetExcept READ GlobalPresetExcept WRITE SetGlobalPresetExcept)
    Q_CLASSINFO("ColorProperties", "Color,AltHoverColor,AltPressColor")
public:
    explicit CButtonPen(QObject* AOwner) : TMPersistent(AOwner) {}

    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    bool EnableAlternativeColors() const { return FEnablePenAlt; }
    void SetEnableAlternativeColors(bool value) { FEnablePenAlt = value; }
    bool FormSyncedColor() const { return FSyncBgColor; }
    void SetFormSyncedColor(bool value) { FSyncBgColor = value; }
    TColor AltHoverColor() const { return FCPenHover; }
    void SetAltHoverColor(TColor value) { FCPenHover = value; }
    TColor AltPressColor() const { return FCPenDown; }
    void SetAltPressColor(TColor value) { FCPenDown = value; }
    bool GlobalPresetExcept() const { return exceptpreset; }
    void SetGlobalPresetExcept(bool value) { exceptpreset = value; }

    // The pen colour of a state: Color, or with the alternative colours the
    // hover and press colours.
    TColor ForState(CButtonState state) const;

    Q_INVOKABLE bool IsColorStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsWidthStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsEnableAlternativeColorsStored() const {
        return StoredWhileOwnedByButton(this);
    }
    Q_INVOKABLE bool IsAltHoverColorStored() const { return StoredWhileOwnedByButton(this); }
    Q_INVOKABLE bool IsAltPressColorStored() const { return StoredWhileOwnedByButton(this); }

private:
    TColor FColor = 0;
    int FWidth = 0;
    bool FEnablePenAlt = false;
    bool FSyncBgColor = false;
    TColor FCPenDown = 0;
    TColor FCPenHover = 0;
    bool exceptpreset = false;
};

// A picture seen through the property system: the button's BPicture. It has
// no nested values of its own; assigning one copies the held graphic.
class TPictureObject : public TPersistent {
    Q_OBJECT
public:
    explicit TPictureObject(QObject* parent = nullptr) : TPersistent(parent) {}

    Picture& Get() { return FPicture; }
    const Picture& Get() const { return FPicture; }
    void Assign(TPersistent* Source) override;

private:
    Picture FPicture;
};

} // namespace morvane
