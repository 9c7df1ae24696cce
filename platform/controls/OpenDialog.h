// The chooser of places to open: one folder, or one or more files. Execute()
// shows it and returns whether the user chose; Paths() are then the chosen
// local paths. The window is our own file dialog listing the files a folder
// gives, with an "Open Folder" button beside "Open" that takes the folder
// selected in the list, or the folder shown when none is.
//
// Tests answer it without a window through SetAnswer.
#pragma once

#include "platform/base/Component.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace morvane {

class TOpenPlaceDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
    explicit TOpenPlaceDialog(QObject* AOwner = nullptr);

    // "description|pattern|..." as the save dialog takes it.
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    // Where the dialog opens; afterwards the folder it was last left in.
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& value) { FInitialDir = value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }

    bool Execute();
    QStringList Paths() const { return FPaths; }

    // The window Execute() shows; its "Open Folder" button is named
    // "openFolderButton".
    std::unique_ptr<QFileDialog> CreateFileDialog(QWidget* parent = nullptr) const;
    // The paths a finished window chose: the folder when "Open Folder" ended
    // it, else the selected files; empty when it was cancelled.
    static QStringList ChosenPaths(const QFileDialog& dialog);

    // Answers every Execute() instead of a window: the chosen paths, or
    // nothing for cancel. An empty function restores the window.
    using Answer = std::function<std::optional<QStringList>(const TOpenPlaceDialog& dialog)>;
    static Answer SetAnswer(Answer answer);

private:
    QString FFilter;
    QString FInitialDir;
    QString FTitle;
    QStringList FPaths;
};

} // namespace morvane
