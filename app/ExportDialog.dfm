object ExportDialog: TExportDialog
  Left = 0
  Top = 0
  Caption = 'Export icons'
  ClientHeight = 582
  ClientWidth = 640
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -16
  Font.Name = 'Sefoe UI'
  Font.Style = []
  object CPanel1: CPanel
    Left = 0
    Top = 0
    Width = 640
    Height = 582
    Align = alClient
    BevelOuter = bvNone
    Color = clWindow
    ParentBackground = False
    ShowCaption = False
    UseAccentColor = None
    object Label9: TLabel
      Left = 20
      Top = 14
      Width = 400
      Height = 32
      Caption = 'Export icons'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -24
      Font.Name = 'Sefoe UI'
      Font.Style = []
      ParentFont = False
    end
    object Label1: TLabel
      Left = 20
      Top = 58
      Width = 300
      Height = 22
      Caption = 'Icons'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object CSizeRow1: CSizeRow
      Left = 20
      Top = 84
      Width = 600
      Height = 28
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -14
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object Label2: TLabel
      Left = 20
      Top = 126
      Width = 300
      Height = 22
      Caption = 'Formats'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object CheckBox1: TCheckBox
      Left = 20
      Top = 152
      Width = 90
      Height = 24
      Caption = 'PNG'
      OnClick = OptionClick
    end
    object CheckBox2: TCheckBox
      Left = 120
      Top = 152
      Width = 230
      Height = 24
      Caption = 'ICO of the chosen sizes'
      OnClick = OptionClick
    end
    object CheckBox3: TCheckBox
      Left = 360
      Top = 152
      Width = 260
      Height = 24
      Caption = 'ICO of the group as stored'
      OnClick = OptionClick
    end
    object Label3: TLabel
      Left = 20
      Top = 190
      Width = 300
      Height = 22
      Caption = 'Sizes'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object CheckBox4: TCheckBox
      Left = 20
      Top = 216
      Width = 58
      Height = 24
      Caption = '16'
      OnClick = OptionClick
    end
    object CheckBox5: TCheckBox
      Left = 80
      Top = 216
      Width = 58
      Height = 24
      Caption = '20'
      OnClick = OptionClick
    end
    object CheckBox6: TCheckBox
      Left = 140
      Top = 216
      Width = 58
      Height = 24
      Caption = '24'
      OnClick = OptionClick
    end
    object CheckBox7: TCheckBox
      Left = 200
      Top = 216
      Width = 58
      Height = 24
      Caption = '32'
      OnClick = OptionClick
    end
    object CheckBox8: TCheckBox
      Left = 260
      Top = 216
      Width = 58
      Height = 24
      Caption = '40'
      OnClick = OptionClick
    end
    object CheckBox9: TCheckBox
      Left = 320
      Top = 216
      Width = 58
      Height = 24
      Caption = '48'
      OnClick = OptionClick
    end
    object CheckBox10: TCheckBox
      Left = 380
      Top = 216
      Width = 58
      Height = 24
      Caption = '64'
      OnClick = OptionClick
    end
    object CheckBox11: TCheckBox
      Left = 440
      Top = 216
      Width = 58
      Height = 24
      Caption = '96'
      OnClick = OptionClick
    end
    object CheckBox12: TCheckBox
      Left = 500
      Top = 216
      Width = 58
      Height = 24
      Caption = '128'
      OnClick = OptionClick
    end
    object CheckBox13: TCheckBox
      Left = 560
      Top = 216
      Width = 58
      Height = 24
      Caption = '256'
      OnClick = OptionClick
    end
    object CheckBox14: TCheckBox
      Left = 20
      Top = 244
      Width = 200
      Height = 24
      Caption = 'Each stored size'
      OnClick = OptionClick
    end
    object Label4: TLabel
      Left = 20
      Top = 282
      Width = 300
      Height = 22
      Caption = 'File names'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object Edit1: TEdit
      Left = 20
      Top = 308
      Width = 300
      Height = 31
      OnChange = OptionChange
    end
    object Label5: TLabel
      Left = 334
      Top = 314
      Width = 286
      Height = 22
      Caption = ''
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGrayText
      Font.Height = -13
      Font.Name = 'Sefoe UI'
      Font.Style = []
      ParentFont = False
    end
    object CheckBox15: TCheckBox
      Left = 20
      Top = 346
      Width = 300
      Height = 24
      Caption = 'One folder per source file'
      OnClick = OptionClick
    end
    object Label6: TLabel
      Left = 20
      Top = 382
      Width = 300
      Height = 22
      Caption = 'Folder'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object Edit2: TEdit
      Left = 20
      Top = 408
      Width = 470
      Height = 31
      OnChange = OptionChange
    end
    object CButton1: CButton
      Left = 500
      Top = 408
      Width = 120
      Height = 31
      Align = alNone
      OnClick = ChooseClick
      ButtonIcon = cicNone
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 14123546
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      SubTextFont.Charset = DEFAULT_CHARSET
      SubTextFont.Color = 14123546
      SubTextFont.Height = -13
      SubTextFont.Name = 'Segoe UI'
      SubTextFont.Style = []
      FontAutoSize.Enabled = False
      FontAutoSize.Max = -1
      FontAutoSize.Min = -1
      Text = 'Choose'#8230
      SubText = 'Hello World!'
      AutoExtendImage = False
      State = mbsLeave
      ControlStyle = []
      GradientOptions.Enabled = False
      GradientOptions.Enter = clFuchsia
      GradientOptions.Leave = clRed
      GradientOptions.Down = clMaroon
      Colors.Enter = 4883711
      Colors.Leave = 2252027
      Colors.Down = 13523
      Colors.BLine = 13523
      Preset.Color = clBlue
      Preset.Kind = cbprCustom
      Preset.PenColorAuto = True
      Preset.ApplyOnce = False
      Preset.IgnoreGlobalSync = False
      UnderLine.Enable = True
      UnderLine.UnderLineRound = True
      UnderLine.UnderLineThicknes = 6
      TextColors.Enter = clWhite
      TextColors.Leave = clWhite
      TextColors.Down = clWhite
      TextColors.BLine = clBlack
      Pen.Color = 15987699
      Pen.Width = 0
      Pen.EnableAlternativeColors = False
      Pen.FormSyncedColor = False
      Pen.AltHoverColor = clBlack
      Pen.AltPressColor = clBlack
      Pen.GlobalPresetExcept = False
      Animations.PressAnimation = False
      Animations.PADelay = 2
      Animations.PAShrinkAmount = 6
      Animations.PAAnimateEngine = cbneAtDraw
      Animations.FadeAnimation = True
      Animations.FASpeed = 10
    end
    object Label7: TLabel
      Left = 20
      Top = 448
      Width = 300
      Height = 22
      Caption = 'Existing files'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object CSizeRow2: CSizeRow
      Left = 20
      Top = 474
      Width = 600
      Height = 28
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -14
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      ParentFont = False
    end
    object Label8: TLabel
      Left = 20
      Top = 520
      Width = 360
      Height = 58
      Caption = ''
      AutoSize = False
      WordWrap = True
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Sefoe UI'
      Font.Style = []
      ParentFont = False
    end
    object CButton2: CButton
      Left = 400
      Top = 520
      Width = 104
      Height = 31
      Align = alNone
      OnClick = ExportClick
      ButtonIcon = cicNone
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 14123546
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      SubTextFont.Charset = DEFAULT_CHARSET
      SubTextFont.Color = 14123546
      SubTextFont.Height = -13
      SubTextFont.Name = 'Segoe UI'
      SubTextFont.Style = []
      FontAutoSize.Enabled = False
      FontAutoSize.Max = -1
      FontAutoSize.Min = -1
      Text = 'Export'
      SubText = 'Hello World!'
      AutoExtendImage = False
      State = mbsLeave
      ControlStyle = []
      GradientOptions.Enabled = False
      GradientOptions.Enter = clFuchsia
      GradientOptions.Leave = clRed
      GradientOptions.Down = clMaroon
      Colors.Enter = 4883711
      Colors.Leave = 2252027
      Colors.Down = 13523
      Colors.BLine = 13523
      Preset.Color = clBlue
      Preset.Kind = cbprCustom
      Preset.PenColorAuto = True
      Preset.ApplyOnce = False
      Preset.IgnoreGlobalSync = False
      UnderLine.Enable = True
      UnderLine.UnderLineRound = True
      UnderLine.UnderLineThicknes = 6
      TextColors.Enter = clWhite
      TextColors.Leave = clWhite
      TextColors.Down = clWhite
      TextColors.BLine = clBlack
      Pen.Color = 15987699
      Pen.Width = 0
      Pen.EnableAlternativeColors = False
      Pen.FormSyncedColor = False
      Pen.AltHoverColor = clBlack
      Pen.AltPressColor = clBlack
      Pen.GlobalPresetExcept = False
      Animations.PressAnimation = False
      Animations.PADelay = 2
      Animations.PAShrinkAmount = 6
      Animations.PAAnimateEngine = cbneAtDraw
      Animations.FadeAnimation = True
      Animations.FASpeed = 10
    end
    object CButton3: CButton
      Left = 516
      Top = 520
      Width = 104
      Height = 31
      Align = alNone
      OnClick = CancelClick
      Cancel = True
      ButtonIcon = cicNone
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 14123546
      Font.Height = -16
      Font.Name = 'Segoe UI Semibold'
      Font.Style = []
      SubTextFont.Charset = DEFAULT_CHARSET
      SubTextFont.Color = 14123546
      SubTextFont.Height = -13
      SubTextFont.Name = 'Segoe UI'
      SubTextFont.Style = []
      FontAutoSize.Enabled = False
      FontAutoSize.Max = -1
      FontAutoSize.Min = -1
      Text = 'Cancel'
      SubText = 'Hello World!'
      AutoExtendImage = False
      State = mbsLeave
      FlatButton = True
      FlatComplete = True
      ControlStyle = []
      GradientOptions.Enabled = False
      GradientOptions.Enter = clFuchsia
      GradientOptions.Leave = clRed
      GradientOptions.Down = clMaroon
      Colors.Enter = 4883711
      Colors.Leave = 2252027
      Colors.Down = 13523
      Colors.BLine = 13523
      Preset.Color = clBlue
      Preset.Kind = cbprCustom
      Preset.PenColorAuto = True
      Preset.ApplyOnce = False
      Preset.IgnoreGlobalSync = False
      UnderLine.Enable = False
      UnderLine.UnderLineRound = True
      UnderLine.UnderLineThicknes = 6
      TextColors.Enter = clWhite
      TextColors.Leave = clWhite
      TextColors.Down = clWhite
      TextColors.BLine = clBlack
      Pen.Color = 15987699
      Pen.Width = 0
      Pen.EnableAlternativeColors = False
      Pen.FormSyncedColor = False
      Pen.AltHoverColor = clBlack
      Pen.AltPressColor = clBlack
      Pen.GlobalPresetExcept = False
      Animations.PressAnimation = False
      Animations.PADelay = 2
      Animations.PAShrinkAmount = 6
      Animations.PAAnimateEngine = cbneAtDraw
      Animations.FadeAnimation = True
      Animations.FASpeed = 10
    end
  end
end
