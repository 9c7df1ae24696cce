// CButton: construction, property writers and the derived settings (global
// preset sync, accent colours, presets; the presets' shapes and fonts are in
// Zorq.Visual.Button.Presets).
#include "pack/Zorq.Visual.Button.h"

#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Button.Presets.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/EventTypes.h"

#include <optional>

namespace morvane {

namespace {

// The three-state colours one preset kind writes (nullopt: unchanged).
struct StateColors {
    // BLine has no place here, so a kind that writes its colours through this struct keeps the
    // line colour set earlier by the preset colour or the accent.
    std::optional<TColor> Enter, Leave, Down;
};

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;

// Writes straight into the target, so no property writer runs and nothing is repainted.
template <typename T> void Apply(const std::optional<T>& value, T& target) {
    if (value) {
        target = *value;
    }
}

void ApplyStateColors(const StateColors& colors, CButtonColors& group) {
    if (colors.Enter) {
        group.SetEnter(*colors.Enter);
    }
    if (colors.Leave) {
        group.SetLeave(*colors.Leave);
    }
    if (colors.Down) {
        group.SetDown(*colors.Down);
    }
}

// The comma operator runs the registration for its side effect and yields true, so the class is
// registered during static initialisation.
const bool kButtonClassRegistered = (RegisterButtonClass(), true);

} // namespace

void RegisterButtonClass() {
    RegisterComponentClass<CButton>();
    RegisterEventType<CButton*, CButtonState>();
}

// ---------------------------------------------------------------------------
// Construction

CButton::CButton(QObject* AOwner) : CKeyFocusControl(AOwner) {
    (void)kButtonClassRegistered;
    FAuthor = QStringLiteral("Morvane");
    FSite = QString();
    FVersion = QStringLiteral("1.3");
    FAlign = taCenter;
    SetTabStop(true);
    FEnableCaption = true;

    FGradientSet = new CButtonGradientSet(this);
    FGradientSet->SetEnabled(false);
    FGradientSet->SetDown(0x000080);
    FGradientSet->SetEnter(0xFF00FF);
    FGradientSet->SetLeave(0x0000FF);

    FFontAutoSize = new CButtonFontAutoSize(this);
    FFontAutoSize->SetEnabled(false);
    FFontAutoSize->SetMax(-1);
    FFontAutoSize->SetMin(-1);

    FColors = new CButtonColors(this);
    // These four starting colours are replaced further down, when ApplyAccentColor runs with
    // FAccent already set.
    FColors->SetEnter(0xD7821A);
    FColors->SetLeave(0xC57517);
    FColors->SetDown(0x8E5611);
    FColors->SetBLine(0x8E5611);

    // Created stopped. The callback captures the button itself, so the timer must not outlive it;
    // the destructor takes care of that.
    FadeAnim = new TTimer(this);
    FadeAnim->SetInterval(1);
    FadeAnim->SetEnabled(false);
    FadeAnim->SetOnTimer([this](QObject*) { FadeAnimTick(); });

    FAnimations = new CButtonAnimations(this);
    FAnimations->SetPressAnimation(false);
    FAnimations->SetPAAnimateEngine(cbneAtDraw);
    FAnimations->SetPADelay(2);
    FAnimations->SetFASpeed(10);
    FAnimations->SetPAShrinkAmount(6);

    FTextColors = new CButtonColors(this);
    FTextColors->SetEnter(kWhite);
    FTextColors->SetLeave(kWhite);
    FTextColors->SetDown(kWhite);

    FUnderLine = new CButtonUnderLine(this);
    FUnderLine->SetUnderLineRound(true);
    FUnderLine->SetUnderLineThicknes(6);
    FUnderLine->SetEnable(true);

    FPreset = new CButtonPresets(this);
    // With cbprCustom, ApplyPreset returns at once, so a new button keeps the values set here
    // until a preset is chosen or the global sync supplies one.
    FPreset->SetKind(cbprCustom);
    FPreset->SetColor(0xFF0000);
    FPreset->SetPenColorAuto(true);
    FPreset->SetApplyOnce(false);
    FPreset->SetIgnoreGlobalSync(false);

    FPen = new CButtonPen(this);
    FPen->SetWidth(2);
    FPen->SetColor(clWindow);
    FPen->SetEnableAlternativeColors(false);
    FPen->SetFormSyncedColor(false);
    FPen->SetGlobalPresetExcept(false);

    FFont.SetName(QStringLiteral("Segoe UI Semibold"));
    FFont.SetSize(12);
    FFont.SetColor(0xD7821A);
    FFontObject = new TFontObject(&FFont, this);
    FSubText = QStringLiteral("Hello World!");
    FEnableSubText = false;
    FSubTextFont.SetName(QStringLiteral("Segoe UI"));
    FSubTextFont.SetSize(10);
    FSubTextFont.SetColor(0xD7821A);
    FSubTextFontObject = new TFontObject(&FSubTextFont, this);

    FTxtWSpace = 10;
    FCIcon = cicNone;
    FBitmap = new TPictureObject(this);
    FMBTColor = kWhite;
    // FAccent has to be set before the call, which reads it, and FColors must already exist
    // because the call writes its four colours.
    FAccent = CAccentColor::AccentAdjust;
    ApplyAccentColor();
    SetBounds(Left(), Top(), 110, 40);
    FText = QStringLiteral("Click me");
    FPreviousState = mbsLeave;
    FState = mbsLeave;
    FCustTColor = false;
    FSegoeMetro = false;
    FSegoeIcon = QString(QChar(0xE734));
    FImageLayout = cpLeft;
    FAnimations->SetFadeAnimation(true);
    // Replaces the width of 2 given when the pen was created, so a new button starts with a pen
    // width of 0.
    FPen->SetWidth(0);
    FTransparent = true;
    FRoundAmount = 10;
}

CButton::~CButton() {
    // Painting stops from here on.
    FIsDestroy = true;
    // The timer's callback uses the button's members, so it is stopped and deleted while they
    // still exist. The pointer is then cleared so that it does not dangle during the rest of the
    // destruction.
    FadeAnim->SetEnabled(false);
    delete FadeAnim;
    FadeAnim = nullptr;
}

// True from either side: the flag set at the start of the destructor, or the component state when
// destruction was announced earlier. PaintControl returns without drawing once this holds.
bool CButton::Destroying() const {
    return FIsDestroy || ComponentState().testFlag(csDestroying);
}

// ---------------------------------------------------------------------------
// Writers

void CButton::SetAllignment(TAlignment value) {
    StoreAndPaint(FAlign, value);
}
void CButton::SetBSegoeMetro(bool value) {
    StoreAndPaint(FSegoeMetro, value);
}
void CButton::SetBSegoeIcon(const QString& value) {
    StoreAndPaint(FSegoeIcon, value);
}
void CButton::SetBImageLayout(CPosition value) {
    StoreAndPaint(FImageLayout, value);
}
void CButton::SetBmpTransparentColor(TColor value) {
    StoreAndPaint(FMBTColor, value);
}
void CButton::SetButtonIcon(CButtonIcon value) {
    StoreAndPaint(FCIcon, value);
}
void CButton::SetBmpCustomTrColor(bool value) {
    StoreAndPaint(FCustTColor, value);
}
void CButton::SetShowCaption(bool value) {
    StoreAndPaint(FEnableCaption, value);
}
void CButton::SetText(const QString& value) {
    StoreAndPaint(FText, value);
}
void CButton::SetSubText(const QString& value) {
    StoreAndPaint(FSubText, value);
}
void CButton::SetSubTextEnabled(bool value) {
    StoreAndPaint(FEnableSubText, value);
}
void CButton::SetTextWallSpacing(int value) {
    StoreAndPaint(FTxtWSpace, value);
}
void CButton::SetAutoExtendImage(bool value) {
    StoreAndPaint(FAutoExtendImage, value);
}
void CButton::SetRoundTransparent(bool value) {
    StoreAndPaint(FTransparent, value);
}
void CButton::SetRoundAmount(int value) {
    StoreAndPaint(FRoundAmount, value);
}
void CButton::SetFlatButton(bool value) {
    StoreAndPaint(FFlatBT, value);
}

// The pointer is not kept: its content is assigned to FBitmap, which stays the button's own
// object. Passing FBitmap itself skips the assignment but still invalidates.
void CButton::SetBPicture(TPictureObject* value) {
    // Assigning no picture empties it, as a picture does.
    if (value == nullptr) {
        FBitmap->Get().Clear();
    } else if (value != FBitmap) {
        FBitmap->Assign(value);
    }
    Invalidate();
}

void CButton::SetBPicture(const Picture& value) {
    FBitmap->Get().Assign(value);
    Invalidate();
}

// Choosing None does not bring back earlier colours. FColors keeps the last accent's values until
// a preset or a caller writes others, and with a custom preset nothing here replaces them.
void CButton::SetUseAccentColor(CAccentColor value) {
    FAccent = value;
    if (value != CAccentColor::None) {
        ApplyAccentColor();
    }
    Paint();
}

void CButton::SetGradientOptions(CButtonGradientSet* value) {
    FGradientSet->Assign(value);
    Paint();
}

// FFontObject was built on FFont, so passing it back would copy the font onto itself. That case
// and null skip the copy and just repaint.
void CButton::SetFont(TFontObject* value) {
    if (value != nullptr && value != FFontObject) {
        FFont.Assign(*value->Font());
    }
    Paint();
}

void CButton::SetFont(const TFont& value) {
    FFont.Assign(value);
    Paint();
}

void CButton::SetSubTextFont(TFontObject* value) {
    if (value != nullptr && value != FSubTextFontObject) {
        FSubTextFont.Assign(*value->Font());
    }
    Paint();
}

void CButton::SetSubTextFont(const TFont& value) {
    FSubTextFont.Assign(value);
    Paint();
}

void CButton::SetFontAutoSize(CButtonFontAutoSize* value) {
    FFontAutoSize->Assign(value);
}

// Turning this on disables the underline, but turning it off does not enable it again. ApplyPreset
// clears the flag whenever it applies a preset, so it lasts under cbprCustom or when the pen is
// excepted from presets.
void CButton::SetFlatComplete(bool value) {
    FFlatComplete = value;
    if (value) {
        FUnderLine->SetEnable(false);
    }
    Paint();
}

void CButton::SetEnabled(bool value) {
    TCustomControl::SetEnabled(value);
    Paint();
}

// The global preset is taken over before painting so that the paint uses the current kind and
// colour. The accent is applied once more afterwards because a preset kind may have overwritten
// FColors during the paint; between paints the accent's colours are then the ones found there.
void CButton::Invalidate() {
    TCustomControl::Invalidate();
    ApplyGlobalPreset();
    Paint();
    ApplyAccentColor();
}

void CButton::SetFocus() {
    TCustomControl::SetFocus();
}

// RefreshDerivedSettings passes the button's own FPreset before each paint. Nothing is copied
// then, and the call simply applies the current preset again; null behaves the same way.
void CButton::SetPreset(CButtonPresets* value) {
    if (value != nullptr && value != FPreset) {
        FPreset->Assign(value);
    }
    ApplyPreset();
}

// ---------------------------------------------------------------------------
// Derived settings

void CButton::ApplyAccentColor() {
    if (FAccent == CAccentColor::None) {
        return;
    }
    // Leave must be written first, since the other three are derived from it and not from the raw
    // accent. With an accent whose adjusted colour is L, hover is L changed by 40, and both
    // pressed and line colour are L changed by -40.
    FColors->SetLeave(ChangeColorLight(GetAccentColor(FAccent), 15));
    FColors->SetEnter(ChangeColorLight(FColors->Leave(), 40));
    FColors->SetDown(ChangeColorLight(FColors->Leave(), -40));
    FColors->SetBLine(ChangeColorLight(FColors->Leave(), -40));
}

// Returns true when the global values were taken. They overwrite the button's own kind and colour,
// which are not saved, so switching the sync off later leaves the last global values in place.
// While the component is loading or reading, its preset is left as it is.
bool CButton::ApplyGlobalPreset() {
    const TComponentState state = ComponentState();
    if (FPreset->IgnoreGlobalSync() || state.testFlag(csLoading) || state.testFlag(csReading) ||
        !GlobalPresetSync) {
        return false;
    }
    FPreset->SetKind(GlobalPresetKind);
    FPreset->SetColor(GlobalPresetColor);
    return true;
}

// Writes face, text and, with PenColorAuto, pen colours from one base colour. ApplyPresetKind
// reads the pen colour afterwards, so this has to run first. White is matched exactly: 0xFFFFFE
// already takes the general path with white text.
void CButton::ApplyPresetColors(TColor color) {
    if (color == kWhite) {
        FTextColors->SetEnter(kBlack);
        FTextColors->SetDown(kWhite);
        FTextColors->SetLeave(kBlack);
        if (FPreset->PenColorAuto()) {
            FPen->SetColor(kBlack);
        }
        FColors->SetLeave(kWhite);
        // Hover goes darker here, as white has no room to become lighter; the pressed state
        // inverts to white text on black.
        FColors->SetEnter(ChangeColorLight(kWhite, -25));
        FColors->SetDown(kBlack);
        FColors->SetBLine(kBlack);
        return;
    }
    FTextColors->SetEnter(kWhite);
    // Taken from the text colour before it is reset, so the first application
    // after other text colours differs from the later ones.
    FTextColors->SetDown(ChangeColorLight(FTextColors->Leave(), -5));
    // Also sets the base for the next pass. After a white preset, Leave was black, so this pass
    // derived the pressed text from 0x000000; the next one derives it from 0xFFFFFF.
    FTextColors->SetLeave(kWhite);
    if (FPreset->PenColorAuto()) {
        FPen->SetColor(kWhite);
    }
    FColors->SetLeave(color);
    FColors->SetEnter(ChangeColorLight(color, 40));
    FColors->SetDown(ChangeColorLight(color, -40));
    FColors->SetBLine(ChangeColorLight(color, -40));
}

// Writes the kind's shape, then its font, then its fixed colours. It relies on ApplyPreset having
// just reset the caption, parent colour and alternative pen colours, and overrides those defaults
// where the kind needs to.
void CButton::ApplyPresetKind(CButtonPreset kind) {
    if (const std::optional<ButtonPresetShape> shape = ButtonPresetShapeOf(kind)) {
        // Plain fields are written directly because this runs during a paint, while writers such
        // as SetSubTextEnabled go through StoreAndPaint.
        Apply(shape->SubTextEnabled, FEnableSubText);
        if (shape->ParentColor) {
            SetParentColor(*shape->ParentColor);
        }
        if (shape->Engine) {
            FAnimations->SetPAAnimateEngine(*shape->Engine);
        }
        if (shape->FormSyncedColor) {
            FPen->SetFormSyncedColor(*shape->FormSyncedColor);
        }
        if (shape->AlternativeColors) {
            FPen->SetEnableAlternativeColors(*shape->AlternativeColors);
        }
        Apply(shape->RoundAmount, FRoundAmount);
        if (shape->PenWidth) {
            FPen->SetWidth(*shape->PenWidth);
        }
        Apply(shape->FlatButton, FFlatBT);
        // Field writes: the underline's own writers would repaint mid-paint.
        Apply(shape->UnderLineEnable, FUnderLine->FUnderLn);
        Apply(shape->UnderLineRound, FUnderLine->FUnderLnRound);
        Apply(shape->UnderLineThicknes, FUnderLine->FUnderThick);
        if (shape->PressAnimation) {
            FAnimations->SetPressAnimation(*shape->PressAnimation);
        }
        if (shape->PAShrinkAmount) {
            FAnimations->SetPAShrinkAmount(*shape->PAShrinkAmount);
        }
        if (shape->PADelay) {
            FAnimations->SetPADelay(*shape->PADelay);
        }
        Apply(shape->RoundTransparent, FTransparent);
        if (shape->FadeAnimation) {
            FAnimations->SetFadeAnimation(*shape->FadeAnimation);
        }
        if (shape->FASpeed) {
            FAnimations->SetFASpeed(*shape->FASpeed);
        }
    }
    if (const std::optional<ButtonPresetFont> font = ButtonPresetFontOf(kind)) {
        SetFontIfDifferent(FFont, *font);
    }
    // The font table covers the caption alone, so the smaller sub-text of this kind is set here.
    // cbprLink keeps the sub-text size it finds.
    if (kind == cbprAeroLink && FSubTextFont.Size() != 8) {
        FSubTextFont.SetSize(8);
    }
    // The arrow replaces any chosen icon each time the preset is applied, and it stays after a
    // change to another kind, since no other kind writes FCIcon.
    if (kind == cbprAeroLink || kind == cbprLink) {
        FCIcon = cicArrow;
    }

    // Read once before the switch, because several cases below change the pen colour.
    const TColor penColor = FPen->Color();
    switch (kind) {
    case cbprMetro:
    case cbprMetroLink:
        FColors->SetBLine(kWhite);
        // The pressed face follows the pen, and its text takes the opposite colour. With no accent
        // and PenColorAuto on, a blue preset gives a white pen, hence a white pressed face with
        // black text; a white preset gives a black pen, hence black with white text.
        FColors->SetDown(penColor == kWhite ? kWhite : kBlack);
        FTextColors->SetDown(penColor == kWhite ? kBlack : kWhite);
        break;
    case cbprMetroSimple:
        // This kind has a pen width of 0, so the pressed colours are fixed and do not depend on
        // the pen.
        FColors->SetDown(kBlack);
        FColors->SetBLine(kWhite);
        FTextColors->SetDown(kWhite);
        break;
    case cbprMetroFade:
        FColors->SetBLine(kWhite);
        break;
    case cbprFluentGray:
        // Fixed colours win over the accent as well as the preset colour, because both were
        // applied earlier in the refresh. Enter equals Leave, so the face keeps its colour on
        // hover and the alternative pen colour carries the change.
        ApplyStateColors({0x4E4E4E, 0x4E4E4E, 0x878787}, *FColors);
        ApplyStateColors({kWhite, kWhite, kWhite}, *FTextColors);
        FPen->SetColor(0x4E4E4E);
        FPen->SetAltHoverColor(0x878787);
        FPen->SetAltPressColor(0x878787);
        break;
    case cbprClassic:
    case cbprNewClassic:
        ApplyStateColors({kWhite, clBtnFace, clBtnShadow}, *FColors);
        ApplyStateColors({clWindowText, clWindowText, clWindowText}, *FTextColors);
        // The pen colour is the sole difference between the two classic kinds; shape, font and the
        // other colours are shared.
        FPen->SetColor(kind == cbprClassic ? 0x808080 : 0xFF0000);
        break;
    case cbprWin32:
        ApplyStateColors({0xFBF1E5, 0xE1E1E1, 0xF7E4CC}, *FColors);
        ApplyStateColors({clWindowText, clWindowText, clWindowText}, *FTextColors);
        FPen->SetColor(0xADADAD);
        FPen->SetAltHoverColor(0xD77800);
        FPen->SetAltPressColor(0x995400);
        break;
    case cbprAeroLink:
        ApplyStateColors({0xF0F0F0, 0xF0F0F0, 0xD8D8D8}, *FColors);
        ApplyStateColors({0xE54A07, 0xDA8B27, 0x732006}, *FTextColors);
        FPen->SetColor(0xE1E1E1);
        FPen->SetAltHoverColor(0xD8D8D8);
        FPen->SetAltPressColor(0xC0C0C0);
        break;
    case cbprLink:
        ApplyStateColors({0xFBF1E5, 0xE1E1E1, 0xF7E4CC}, *FColors);
        ApplyStateColors({0xDA8B27, 0xDA8B27, 0xDA8B27}, *FTextColors);
        FPen->SetColor(0xE1E1E1);
        FPen->SetAltHoverColor(0xEAD2B4);
        FPen->SetAltPressColor(0xF7E4CC);
        break;
    // The Fluent kinds and the global colour end here and keep the colours from ApplyPresetColors
    // or the accent.
    default:
        break;
    }
}

// Runs at each paint, so under an active preset a value set by hand on a property the preset
// governs is overwritten at the next paint. cbprCustom is the way to keep such values.
void CButton::ApplyPreset() {
    const CButtonPreset kind = FPreset->Kind();
    if (kind == cbprCustom) {
        return;
    }
    // An excepted pen shuts out the whole preset, not just its pen settings; cbprGlobalApplyColor
    // still goes through.
    if (FPen->GlobalPresetExcept() && kind != cbprGlobalApplyColor) {
        return;
    }
    if (kind == cbprGlobalApplyColor) {
        // Reads the shared colour directly, so this kind follows it even when GlobalPresetSync is
        // off or the button ignores the sync.
        FPreset->SetColor(GlobalPresetColor);
    }
    // An accent takes precedence over the preset's base colour, though fixed colours written by
    // ApplyPresetKind still replace it.
    if (FAccent == CAccentColor::None) {
        ApplyPresetColors(FPreset->Color());
    }
    // Common starting point for all kinds. It must come before ApplyPresetKind, whose shapes
    // switch the parent colour or the alternative pen colours back on where wanted.
    FEnableCaption = true;
    FFlatComplete = false;
    SetParentColor(false);
    FPen->SetEnableAlternativeColors(false);
    ApplyPresetKind(kind);
    // The settings just written stay, and with the kind back at cbprCustom later paints leave them
    // alone. If the global sync is active, ApplyGlobalPreset sets the kind again before the next
    // paint.
    if (FPreset->ApplyOnce()) {
        FPreset->SetKind(cbprCustom);
    }
}

} // namespace morvane
