object Form1: TForm1
  Left = 0
  Top = 0
  Caption = 'Morvane'
  ClientHeight = 502
  ClientWidth = 916
  Color = clBtnFace
  Constraints.MinHeight = 440
  Constraints.MinWidth = 720
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -16
  Font.Name = 'Sefoe UI'
  Font.Style = []
  object CPanel1: CPanel
    Left = 0
    Top = 0
    Width = 916
    Height = 49
    Align = alTop
    BevelOuter = bvNone
    ShowCaption = False
    TabOrder = 0
    UseAccentColor = None
    object Label6: TLabel
      AlignWithMargins = True
      Left = 10
      Top = 3
      Width = 27
      Height = 43
      Margins.Left = 10
      Align = alLeft
      Caption = #59577
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -27
      Font.Name = 'Segoe Fluent Icons'
      Font.Style = []
      ParentFont = False
      Layout = tlCenter
    end
    object Label1: TLabel
      AlignWithMargins = True
      Left = 43
      Top = 3
      Width = 202
      Height = 43
      Align = alLeft
      Caption = 'Morvane'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -21
      Font.Name = 'Sefoe UI'
      Font.Style = []
      ParentFont = False
      Layout = tlCenter
    end
    object CButton4: CButton
      Left = 820
      Top = 0
      Width = 96
      Height = 49
      Align = alRight
      TabOrder = 0
      OnClick = CButton4Click
      ButtonIcon = cicSegoeFluent
      BSegoeIcon = #59155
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
      Text = 'Settings'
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
    object CButton5: CButton
      Left = 724
      Top = 0
      Width = 96
      Height = 49
      Align = alRight
      TabOrder = 1
      OnClick = CButton5Click
      ButtonIcon = cicSegoeFluent
      BSegoeIcon = #59448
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
      Text = 'Open'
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
    object Edit1: TEdit
      AlignWithMargins = True
      Left = 556
      Top = 9
      Width = 160
      Height = 31
      Margins.Left = 8
      Margins.Top = 9
      Margins.Right = 8
      Margins.Bottom = 9
      Align = alRight
      TabOrder = 2
      TextHint = 'Filter by name'
      OnChange = Edit1Change
    end
    object Label10: TLabel
      AlignWithMargins = True
      Left = 525
      Top = 3
      Width = 0
      Height = 43
      Align = alRight
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGrayText
      Font.Height = -13
      Font.Name = 'Sefoe UI'
      Font.Style = []
      ParentFont = False
      Layout = tlCenter
    end
    object Label14: TLabel
      AlignWithMargins = True
      Left = 520
      Top = 3
      Width = 0
      Height = 43
      Margins.Left = 8
      Align = alRight
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clHotLight
      Font.Height = -13
      Font.Name = 'Sefoe UI'
      Font.Style = [fsUnderline]
      ParentFont = False
      Layout = tlCenter
      ShowHint = True
      Hint = 'Show what could not be read'
      Visible = False
      OnClick = Label14Click
    end
    object Label11: TLabel
      AlignWithMargins = True
      Left = 156
      Top = 3
      Width = 363
      Height = 43
      Margins.Left = 12
      Align = alClient
      EllipsisPosition = epPathEllipsis
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGrayText
      Font.Height = -13
      Font.Name = 'Sefoe UI'
      Font.Style = []
      ParentFont = False
      Layout = tlCenter
      ShowHint = True
    end
  end
  object CPanel2: CPanel
    Left = 0
    Top = 49
    Width = 916
    Height = 453
    Align = alClient
    BevelOuter = bvNone
    Color = 15461355
    ParentBackground = False
    ShowCaption = False
    TabOrder = 1
    UseAccentColor = None
    object CPanel6: CPanel
      Left = 0
      Top = 0
      Width = 916
      Height = 30
      Align = alTop
      BevelOuter = bvNone
      ShowCaption = False
      TabOrder = 1
      UseAccentColor = None
      object CButton1: CButton
        Left = 0
        Top = 0
        Width = 96
        Height = 30
        Align = alLeft
        TabOrder = 1
        OnClick = CButton1Click
        ButtonIcon = cicSegoeFluent
        BSegoeIcon = #59180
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
        Text = 'Reload'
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
      object CProgress1: CProgress
        Left = 96
        Top = 0
        Width = 820
        Height = 30
        Align = alClient
        TrueTransparency = True
        AccentColor = AccentAdjust
        Presets = cprNone
        TextOverlay.CaptionText = 'Loading'
        TextOverlay.Enabled = False
        TextOverlay.IncludePercent = True
        TextOverlay.FitToText = False
        TextOverlay.FontColor = clBlack
        TextOverlay.FontSize = 8
        TextOverlay.TextWidthLimit = -2
        TextOverlay.FontName = 'Tahoma'
        EnableAnimateInIDE = False
        ProgressbarOptions.BorderRadius = 16
        ProgressbarOptions.BorderColor = clBtnFace
        Colors.Foreground = 1265132
        Colors.Background = clWhite
        Colors.FormSyncedColor = True
        AnimateProgress.FadeSizing = 100
        AnimateProgress.TimerAnimateSpeed = 1
        AnimateProgress.CustomRezX = 0
        AnimateProgress.CustomRezY = 0
        AnimateProgress.AnimateIncSpeed = 2
        AnimateProgress.AnimationSelector = atyFade
        AnimateProgress.Enable = False
        AnimateProgress.CustomRezolution = False
        Animations.Interval = 1
        Animations.Step = 1
        Animations.Animations = False
        Position = 0
        Max = 100
        Min = 0
      end
    end
    object CPanel7: CPanel
      Left = 704
      Top = 30
      Width = 212
      Height = 423
      Align = alRight
      BevelOuter = bvNone
      Color = 15461355
      DoubleBuffered = True
      ParentBackground = False
      ParentDoubleBuffered = False
      ShowCaption = False
      TabOrder = 2
      Visible = False
      UseAccentColor = None
      object Label7: TLabel
        Left = 24
        Top = 24
        Width = 88
        Height = 27
        Caption = 'Settings'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -24
        Font.Name = 'Sefoe UI'
        Font.Style = []
        ParentFont = False
      end
      object Label8: TLabel
        Left = 24
        Top = 72
        Width = 36
        Height = 18
        Caption = 'Icons'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Sefoe UI'
        Font.Style = []
        ParentFont = False
      end
      object Label9: TLabel
        Left = 16
        Top = 392
        Width = 169
        Height = 18
        Anchors = [akLeft, akBottom]
        Caption = #169' 2026 Morvane team'
      end
      object CheckBox2: TCheckBox
        Left = 24
        Top = 104
        Width = 177
        Height = 41
        Caption = 'Load small exe icons (needs reload)'
        TabOrder = 0
        WordWrap = True
      end
      object CheckBox3: TCheckBox
        Left = 24
        Top = 162
        Width = 177
        Height = 24
        Caption = 'Include subfolders'
        TabOrder = 1
      end
      object CheckBox4: TCheckBox
        Left = 24
        Top = 188
        Width = 177
        Height = 38
        Caption = 'High-resolution preview'
        Checked = True
        TabOrder = 2
        WordWrap = True
        OnClick = CheckBox4Click
      end
      object CheckBox5: TCheckBox
        Left = 24
        Top = 226
        Width = 177
        Height = 38
        Caption = 'Save ICO with every size'
        TabOrder = 3
        WordWrap = True
      end
      object Label12: TLabel
        Left = 24
        Top = 270
        Width = 44
        Height = 18
        Caption = 'Places'
      end
      object ControlList2: TControlList
        Left = 16
        Top = 290
        Width = 180
        Height = 90
        Anchors = [akLeft, akTop, akRight, akBottom]
        ItemCount = 0
        ItemHeight = 26
        ItemMargins.Left = 0
        ItemMargins.Top = 0
        ItemMargins.Right = 0
        ItemMargins.Bottom = 0
        EmptyText = 'No Wine prefix found'
        ParentColor = False
        TabOrder = 4
        OnBeforeDrawItem = ControlList2BeforeDrawItem
        OnItemClick = ControlList2ItemClick
        object Label13: TLabel
          AlignWithMargins = True
          Left = 8
          Top = 0
          Width = 172
          Height = 26
          Margins.Left = 8
          Margins.Top = 0
          Margins.Right = 0
          Margins.Bottom = 0
          Align = alClient
          EllipsisPosition = epEndEllipsis
          Layout = tlCenter
        end
      end
    end
    object CPanel3: CPanel
      Left = 0
      Top = 30
      Width = 704
      Height = 423
      Align = alClient
      BevelOuter = bvNone
      Color = 15461355
      ParentBackground = False
      ShowCaption = False
      TabOrder = 0
      UseAccentColor = None
      object CPanel4: CPanel
        Left = 0
        Top = 0
        Width = 297
        Height = 423
        Align = alLeft
        BevelOuter = bvNone
        Color = 15461355
        DoubleBuffered = True
        ParentBackground = False
        ParentDoubleBuffered = False
        ShowCaption = False
        TabOrder = 0
        UseAccentColor = None
        object Image2: TImage
          AlignWithMargins = True
          Left = 3
          Top = 3
          Width = 291
          Height = 226
          Align = alClient
          Center = True
          Proportional = True
          Stretch = True
        end
        object CPanel5: CPanel
          Left = 0
          Top = 232
          Width = 297
          Height = 191
          Align = alBottom
          BevelOuter = bvNone
          Color = 15461355
          ParentBackground = False
          ShowCaption = False
          TabOrder = 0
          UseAccentColor = None
          object Label2: TLabel
            Left = 16
            Top = 16
            Width = 80
            Height = 18
            Caption = 'File Name: '
            ShowHint = True
          end
          object Label3: TLabel
            Left = 16
            Top = 40
            Width = 72
            Height = 18
            Caption = 'Icon Index:'
          end
          object Label4: TLabel
            Left = 16
            Top = 64
            Width = 67
            Height = 18
            Caption = 'File Type:'
          end
          object Label5: TLabel
            Left = 16
            Top = 104
            Width = 24
            Height = 18
            Caption = 'No.'
          end
          object CheckBox1: TCheckBox
            Left = 200
            Top = 104
            Width = 81
            Height = 17
            Alignment = taLeftJustify
            Anchors = [akTop, akRight]
            Caption = 'Stretch'
            Checked = True
            TabOrder = 0
            OnClick = CheckBox1Click
          end
          object CButton2: CButton
            Left = 15
            Top = 144
            Width = 130
            Height = 31
            Align = alCustom
            Enabled = False
            TabOrder = 1
            OnClick = CButton2Click
            ButtonIcon = cicSegoeFluent
            BSegoeIcon = #59675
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
            Text = 'Save PNG'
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
            Pen.Color = 15461355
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
            Left = 151
            Top = 144
            Width = 130
            Height = 31
            Align = alCustom
            Anchors = [akLeft, akTop, akRight, akBottom]
            Enabled = False
            TabOrder = 2
            OnClick = CButton3Click
            ButtonIcon = cicSegoeFluent
            BSegoeIcon = #59577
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
            Text = 'Save ICO'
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
            Pen.Color = 15461355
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
        object CSizeRow1: CSizeRow
          AlignWithMargins = True
          Left = 8
          Top = 200
          Width = 286
          Height = 26
          Margins.Left = 8
          Margins.Top = 2
          Margins.Right = 3
          Margins.Bottom = 4
          Align = alBottom
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -14
          Font.Name = 'Segoe UI Semibold'
          Font.Style = []
          ParentFont = False
          Visible = False
        end
      end
      object Splitter1: TSplitter
        Left = 297
        Top = 0
        Width = 10
        Height = 423
        Align = alLeft
        Beveled = True
        MinSize = 150
        ResizeStyle = rsUpdate
      end
      object ControlList1: TControlList
        Left = 307
        Top = 0
        Width = 397
        Height = 423
        Align = alClient
        ItemCount = 0
        ItemWidth = 50
        ItemHeight = 50
        ItemMargins.Left = 0
        ItemMargins.Top = 0
        ItemMargins.Right = 0
        ItemMargins.Bottom = 0
        ColumnLayout = cltMultiTopToBottom
        ParentColor = False
        TabOrder = 1
        OnBeforeDrawItem = ControlList1BeforeDrawItem
        OnItemClick = ControlList1ItemClick
        object Image1: TImage
          Left = 0
          Top = 0
          Width = 50
          Height = 50
          Align = alClient
          Center = True
          Proportional = True
        end
      end
    end
  end
  object DelayLoad: TTimer
    Interval = 250
    OnTimer = DelayLoadTimer
  end
  object SavePNG: TSavePictureDialog
    Filter = 'Portable Network Graphics (*.png)|*.png|All files|*'
  end
  object SaveICO: TSavePictureDialog
    Filter = 'Icon Files (*.ico)|*.ico|All files|*'
  end
  object OpenPlace: TOpenPlaceDialog
    Filter = 
      'Files with icons|*.exe;*.dll;*.cpl;*.ocx;*.scr;*.mun;*.ico;*.EXE;*.DLL;*.CPL;*.O' +
      'CX;*.SCR;*.MUN;*.ICO|All files|*'
    Title = 'Open a folder or files'
  end
end
