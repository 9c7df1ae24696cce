// The save-picture dialog: a file-save dialog with a filter list in the
// framework's "description|pattern|description|pattern" form. Execute()
// shows it and returns whether the user confirmed; FileName is the chosen
// name and also what the dialog offers when it opens. An existing file is
// not questioned.
//
// The window is our own file dialog (not the desktop's) with a picture pane
// beside the file list that shows the picture of the file under the cursor.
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

class TSavePictureDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_CLASSINFO("Default.FilterIndex", "1")
public:
    explicit TSavePictureDialog(QObject* AOwner = nullptr);

    // Stored only: the program completes names itself.
    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    // 1-based index of the filter selected when the dialog opens.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& value) { FInitialDir = value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }

    // Shows the dialog; on confirmation FileName becomes the chosen name and
    // the result is true. Cancelling changes nothing.
    bool Execute();

    // The window Execute() shows, set up from the dialog's properties.
    std::unique_ptr<QFileDialog> CreateFileDialog(QWidget* parent = nullptr) const;

    // The filter list as a file dialog takes it ("Description (pattern)" per
    // entry); a description that already names its pattern is kept as it is.
    static QStringList QtFilters(const QString& filter);

    // Answers every Execute() of every save dialog instead of a window: the
    // function gets the dialog (its FileName is what it would offer) and
    // returns the chosen name, or nothing for cancel. An empty function
    // restores the window. Returns the previous answer.
    using Answer = std::function<std::optional<QString>(const TSavePictureDialog& dialog)>;
    static Answer SetAnswer(Answer answer);

private:
    QString FDefaultExt;
    QString FFileName;
    QString FFilter;
    int FFilterIndex = 1;
    QString FInitialDir;
    QString FTitle;
};

} // namespace morvane
