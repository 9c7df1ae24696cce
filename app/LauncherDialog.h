// The window's questions for a launcher: "Make launcher…" asks the menu's
// name, the program and its Wine prefix beside the icon; "Set icon of
// launcher…" asks which desktop entry to change. Tests answer both without a
// window through SetAnswer.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace morvane {

class TControl;

struct LauncherChoice {
    QString name;
    QString program; // a local path
    QString prefix;  // a local path
    bool operator==(const LauncherChoice&) const = default;
};

class LauncherDialog {
public:
    // Shows `proposed` for editing beside `icon`; the choice, or nothing
    // when cancelled.
    static std::optional<LauncherChoice> Ask(QWidget* parent, const TControl& style,
                                             const QImage& icon, const LauncherChoice& proposed);
    // The dialog Ask shows, for a look at it; its fields are named
    // "NameEdit", "ProgramEdit" and "PrefixEdit", its buttons "MakeButton"
    // and "CancelButton".
    static QDialog* Create(QWidget* parent, const TControl& style, const QImage& icon,
                           const LauncherChoice& proposed);
    // The desktop entry whose icon to set, chosen from `folder`; nothing
    // when cancelled.
    static std::optional<QString> AskDesktopFile(QWidget* parent, const QString& folder);

    using Answer = std::function<std::optional<LauncherChoice>(const LauncherChoice& proposed)>;
    using FileAnswer = std::function<std::optional<QString>(const QString& folder)>;
    // Answers every Ask / AskDesktopFile instead of a window; an empty
    // function restores the window.
    static void SetAnswer(Answer answer);
    static void SetFileAnswer(FileAnswer answer);
};

} // namespace morvane
