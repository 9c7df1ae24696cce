// What the window remembers between runs: the last place, the options, the
// settings panel, the window's geometry, the preview pane's width, the zoom
// step and the details view's column widths. Kept in
// $XDG_CONFIG_HOME/morvane/morvane.ini (~/.config when unset). A first start
// finds no file and changes nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <climits>
#include <cstddef>
#include <optional>
#include <vector>

namespace morvane {

// What is read back is bounded, so a damaged or hostile file costs little at
// start: a file past kMaxSettingsFileBytes keeps every default (the window
// writes a few kilobytes), places past the first kMaxRememberedPlaces are
// dropped, and so is a path longer than a file system call takes.
inline constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxRememberedPlaces = 256;
inline constexpr qsizetype kMaxPathBytes = PATH_MAX - 1;

struct WindowSettings {
    // The places browsed last; empty: the system directory.
    std::vector<QByteArray> places;
    bool smallExeIcons = false;
    bool includeSubfolders = false;
    bool stretch = true;
    bool highResolutionPreview = true;
    bool saveIcoAllSizes = false;
    bool foldIdentical = false;
    bool groupByFile = false;
    bool showCursors = false;
    // The folder the last save went to; empty: the dialog's own default.
    QString saveFolder;
    bool settingsPanelVisible = false;
    // QWidget::saveGeometry() of the window; empty: the platform's placement.
    QByteArray geometry;
    // The preview pane's width; negative: as designed. Whether it fits the
    // screen is for the window to judge.
    int previewWidth = -1;
    // The tiles' picture width, one of the zoom steps (32 when started plainly).
    int tilePictureSize = 32;
    // The widths the details view's columns were given, one per column in
    // its order, 0 for a column at its own width; empty: every column's own.
    std::vector<int> detailsColumnWidths;
    // The Export dialog's sizes and destination; empty: its defaults.
    std::vector<int> exportSizes;
    bool exportStoredSizes = false;
    QString exportFolder;
};

// Where the settings are kept for this process's environment.
QString WindowSettingsFile();

// std::nullopt when there is no settings file (a first start). A value that
// cannot be read keeps its default.
std::optional<WindowSettings> ReadWindowSettings(const QString& file);
// Throws EMorvaneError when the file cannot be written.
void WriteWindowSettings(const QString& file, const WindowSettings& settings);

} // namespace morvane
