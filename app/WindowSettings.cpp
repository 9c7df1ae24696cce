/*
 * Saves the window's options to an INI file and reads them back, allowing for values that were
 * edited by hand. Both directions share the key constants, and the checks sit on the reading side:
 * a value that fails one gives way to a default or is dropped from its list, and reading goes on.
 * Writing stores what it is given and reports failure by throwing. A new option therefore needs a
 * key, a line in ReadWindowSettings and a line in WriteWindowSettings to be remembered.
 */
#include "app/WindowSettings.h"

#include "app/DetailsView.h"
#include "platform/base/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace morvane {

namespace {

// These strings are the file format: renaming one makes the value saved under the old name read as
// absent.
const QString kPlaces = QStringLiteral("places");
const QString kSmallExeIcons = QStringLiteral("options/smallExeIcons");
const QString kIncludeSubfolders = QStringLiteral("options/includeSubfolders");
const QString kStretch = QStringLiteral("options/stretch");
const QString kHighResolutionPreview = QStringLiteral("options/highResolutionPreview");
const QString kSaveIcoAllSizes = QStringLiteral("options/saveIcoAllSizes");
const QString kFoldIdentical = QStringLiteral("options/foldIdentical");
const QString kGroupByFile = QStringLiteral("options/groupByFile");
const QString kShowCursors = QStringLiteral("options/showCursors");
const QString kSaveFolder = QStringLiteral("window/saveFolder");
const QString kSettingsPanel = QStringLiteral("window/settingsPanel");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kPreviewWidth = QStringLiteral("window/previewWidth");
const QString kTilePictureSize = QStringLiteral("window/tilePictureSize");
const QString kDetailsColumnWidths = QStringLiteral("window/detailsColumnWidths");
const QString kExportSizes = QStringLiteral("export/sizes");
const QString kExportFolder = QStringLiteral("export/folder");
const QString kExportStoredSizes = QStringLiteral("export/storedSizes");
// Sizes an export may remember: those the dialog offers.
constexpr int kMaxExportSize = 1024;

// The fallback serves for an absent key or a value with no bool form. Callers pass the field's own
// initial value, so the defaults are stated in WindowSettings alone.
bool ReadBool(const QSettings& s, const QString& key, bool fallback) {
    const QVariant v = s.value(key);
    return v.isValid() && v.canConvert<bool>() ? v.toBool() : fallback;
}

// Counts encoded bytes, not characters, which is why the folder texts go through encodeName first.
bool UsablePath(const QByteArray& path) {
    return !path.isEmpty() && path.size() <= kMaxPathBytes;
}

// One width per column, each one the view could have given: anything else
// (a count that is not the columns', a negative or huge width, a word) is
// none at all, every column at its own width.
std::vector<int> ReadColumnWidths(const QVariant& value) {
    // The window writes one quoted text; written by hand without quotes the
    // value reads as a list.
    const QStringList parts = value.typeId() == QMetaType::QStringList
                                  ? value.toStringList()
                                  : value.toString().split(u',');
    if (parts.size() != kDetailsColumnCount) {
        return {};
    }
    std::vector<int> widths;
    for (const QString& part : parts) {
        bool ok = false;
        const int width = part.toInt(&ok);
        // Before the push, widths.size() is the index of the column being read, so each width is
        // tested against its own column.
        if (!ok || !TDetailsView::IsGivenWidth(static_cast<DetailsColumn>(widths.size()), width)) {
            return {};
        }
        widths.push_back(width);
    }
    return widths;
}

// Numbers as one text, "16,32,48".
QString CommaSeparated(const std::vector<int>& numbers) {
    QStringList texts;
    for (const int number : numbers) {
        texts << QString::number(number);
    }
    return texts.join(u',');
}

} // namespace

QString WindowSettingsFile() {
    // Asked afresh each time: QSettings' own user path is fixed at first use.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/morvane/morvane.ini");
}

// An empty optional means there is no such file; a file that is too large gives default settings
// instead, so a caller can tell the two apart.
std::optional<WindowSettings> ReadWindowSettings(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) {
        return std::nullopt;
    }
    WindowSettings settings;
    // QSettings parses the whole file up front, at a cost growing with its size.
    if (info.size() > kMaxSettingsFileBytes) {
        return settings;
    }
    const QSettings s(file, QSettings::IniFormat);
    // Paths as bytes: a folder name need not be UTF-8.
    const QVariantList places = s.value(kPlaces).toList();
    for (const QVariant& place : places) {
        // The limit counts accepted places: empty or overlong entries are skipped and use up none
        // of it.
        if (settings.places.size() == kMaxRememberedPlaces) {
            break;
        }
        const QByteArray path = place.toByteArray();
        if (UsablePath(path)) {
            settings.places.push_back(path);
        }
    }
    settings.smallExeIcons = ReadBool(s, kSmallExeIcons, settings.smallExeIcons);
    settings.includeSubfolders = ReadBool(s, kIncludeSubfolders, settings.includeSubfolders);
    settings.stretch = ReadBool(s, kStretch, settings.stretch);
    settings.highResolutionPreview =
        ReadBool(s, kHighResolutionPreview, settings.highResolutionPreview);
    settings.saveIcoAllSizes = ReadBool(s, kSaveIcoAllSizes, settings.saveIcoAllSizes);
    settings.foldIdentical = ReadBool(s, kFoldIdentical, settings.foldIdentical);
    settings.groupByFile = ReadBool(s, kGroupByFile, settings.groupByFile);
    settings.showCursors = ReadBool(s, kShowCursors, settings.showCursors);
    const QString saveFolder = s.value(kSaveFolder).toString();
    if (UsablePath(QFile::encodeName(saveFolder))) {
        settings.saveFolder = saveFolder;
    }
    settings.settingsPanelVisible = ReadBool(s, kSettingsPanel, settings.settingsPanelVisible);
    settings.geometry = s.value(kGeometry).toByteArray();
    bool ok = false;
    const int width = s.value(kPreviewWidth).toInt(&ok);
    // 0 is kept; a missing, unreadable or negative width becomes -1.
    settings.previewWidth = ok && width >= 0 ? width : -1;
    // Only a zoom step counts; anything else is the plain size.
    const int tileSize = s.value(kTilePictureSize).toInt(&ok);
    // A saved 64 stays 64, while 50 or a word becomes 32.
    settings.tilePictureSize =
        ok && (tileSize == 48 || tileSize == 64 || tileSize == 96 || tileSize == 128) ? tileSize
                                                                                      : 32;
    settings.detailsColumnWidths = ReadColumnWidths(s.value(kDetailsColumnWidths));
    for (const QString& text : s.value(kExportSizes).toString().split(',', Qt::SkipEmptyParts)) {
        const int size = text.toInt(&ok);
        // From "16,abc,2048,48" this keeps 16 and 48: the word does not parse and 2048 is over the
        // limit. At most 16 sizes are taken, in file order, repeats included.
        if (ok && size > 0 && size <= kMaxExportSize && settings.exportSizes.size() < 16) {
            settings.exportSizes.push_back(size);
        }
    }
    settings.exportStoredSizes = ReadBool(s, kExportStoredSizes, settings.exportStoredSizes);
    const QString exportFolder = s.value(kExportFolder).toString();
    if (UsablePath(QFile::encodeName(exportFolder))) {
        settings.exportFolder = exportFolder;
    }
    return settings;
}

// No value is checked here: a place over the length limit is written and then dropped at the next
// read. Callers must be ready for EMorvaneError.
void WriteWindowSettings(const QString& file, const WindowSettings& settings) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Opens the existing file, if there is one, so keys not set below keep their values.
    QSettings s(file, QSettings::IniFormat);
    QVariantList places;
    for (const QByteArray& place : settings.places) {
        // Stored as a QByteArray, the form ReadWindowSettings asks for, so a name that is not
        // valid UTF-8 survives.
        places << place;
    }
    s.setValue(kPlaces, places);
    s.setValue(kSmallExeIcons, settings.smallExeIcons);
    s.setValue(kIncludeSubfolders, settings.includeSubfolders);
    s.setValue(kStretch, settings.stretch);
    s.setValue(kHighResolutionPreview, settings.highResolutionPreview);
    s.setValue(kSaveIcoAllSizes, settings.saveIcoAllSizes);
    s.setValue(kFoldIdentical, settings.foldIdentical);
    s.setValue(kGroupByFile, settings.groupByFile);
    s.setValue(kShowCursors, settings.showCursors);
    s.setValue(kSaveFolder, settings.saveFolder);
    s.setValue(kSettingsPanel, settings.settingsPanelVisible);
    s.setValue(kGeometry, settings.geometry);
    s.setValue(kPreviewWidth, settings.previewWidth);
    s.setValue(kTilePictureSize, settings.tilePictureSize);
    // One text, the form ReadColumnWidths splits. An empty vector becomes an empty text, which
    // reads back as no widths.
    s.setValue(kDetailsColumnWidths, CommaSeparated(settings.detailsColumnWidths));
    s.setValue(kExportSizes, CommaSeparated(settings.exportSizes));
    s.setValue(kExportStoredSizes, settings.exportStoredSizes);
    s.setValue(kExportFolder, settings.exportFolder);
    // Writes now; otherwise the file could be written after the status check below, and a failure
    // would go unnoticed.
    s.sync();
    if (s.status() != QSettings::NoError) {
        throw EMorvaneError(
            QCoreApplication::translate("Morvane", "Cannot save the settings to \"%1\".")
                .arg(file));
    }
}

} // namespace morvane
