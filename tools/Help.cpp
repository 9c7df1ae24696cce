/*
 * Holds the tool's help as text fixed at compile time and hands it out: one general text and one
 * for each of eight commands. The texts are string_views over literals, so nothing is allocated,
 * built or freed at run time. A table pairs command names with their texts; CommandHelp searches
 * it, while ToolHelp bypasses it and returns the general text. Nothing here changes after
 * compilation, so the two functions can be called in any order. Printing is left to the caller.
 */
#include "tools/Help.h"

#include <array>
#include <utility>

namespace morvane::tools {

namespace {

// The adjacent literals join into one string with nothing between them, so each line needs its own
// \n; without one, two lines of help run together. A backslash meant for the reader is doubled:
// C:\\Windows prints as C:\Windows, and \\n prints as the two characters \n instead of breaking
// the line. The command list here is separate from kCommands, so a new command has to be entered
// in both.
constexpr std::string_view kToolHelp =
    "Usage: morvane-icons COMMAND [OPTION]... [ARGUMENT]...\n"
    "Counts, lists and extracts the icons of Windows executables, libraries and\n"
    "ICO files, makes thumbnails of them and builds the icon catalogue of a\n"
    "directory as the Morvane window does.\n"
    "\n"
    "Commands:\n"
    "  count [--cursors] FILE...          the number of icons (cursors) of each file\n"
    "  extract [OPTION]... -o DIR FILE... write icons as PNG or ICO files\n"
    "  list [--json] FILE...              each icon group and its stored images\n"
    "  thumbnail [-s SIZE] INPUT OUTPUT   the file's icon as a PNG thumbnail\n"
    "  scan [--json [--icons]] [--small-exe-icons] [DIR]\n"
    "                                     build the icon catalogue of DIR\n"
    "  launcher [OPTION]... EXE           a menu entry starting EXE with Wine, with\n"
    "                                     its own icon; --remove ID takes it away\n"
    "  cursor-theme [--name NAME] -o DIR FOLDER\n"
    "                                     an X cursor theme of FOLDER's cursors\n"
    "  help [COMMAND]                     this help, or the command's\n"
    "\n"
    "  morvane-icons COMMAND --help       the command's help\n"
    "  morvane-icons --version            the version\n"
    "\n"
    "A FILE may be a drive-letter path such as C:\\Windows\\system32\\shell32.dll or\n"
    "D:\\Games\\app.exe, read through the drives the Wine prefix maps in\n"
    "$WINEPREFIX/dosdevices (letters and names in any case, as Wine reads them).\n"
    "\n"
    "Names in text output have their control characters escaped (\\n, \\t,\n"
    "\\xHH). An existing OUTPUT that is a device or a FIFO is written into, never\n"
    "replaced; a symbolic link is followed; the input itself is never an output.\n"
    "\n"
    "Exit status: 0 on success, 1 when a file or one of its icons could not be\n"
    "read or written (the others are still done), 2 on a usage error.\n";

// <TAB> is printed as these five characters; it stands for the real tab in the command's output.
// The exit status given for a cursor that cannot be played agrees with the general text, where 1
// means that a file could not be read.
constexpr std::string_view kCountHelp =
    "Usage: morvane-icons count [--cursors] FILE...\n"
    "Prints COUNT<TAB>FILE for each file: the number of icons it carries (its\n"
    "icon groups; 1 for an ICO file).\n"
    "\n"
    "  --cursors   the number of cursors instead: cursor groups of an executable,\n"
    "              1 for a .cur file and for an animated cursor (.ani) that can\n"
    "              be played (one that cannot counts 0, says why and exits 1)\n";

// The braces in {file}, {index} and the rest are plain text, since the string is returned as it
// stands and no formatter runs over it here. By the defaults described, icon 3 of app.exe gives
// app.exe-3.png, and with --sizes 32 it gives app.exe-3-32.png. The write limit is the larger of
// two figures: 64 times 128 KiB is just 8 MiB, so smaller files get the 8 MiB floor, and a 1 MiB
// file may write 64 MiB.
constexpr std::string_view kExtractHelp =
    "Usage: morvane-icons extract [OPTION]... -o DIR FILE...\n"
    "Writes DIR/NAME-K.png for every icon K of each file (NAME is the file's\n"
    "name with its extension), exactly the 32 x 32 image the catalogue holds.\n"
    "\n"
    "  -o DIR        where the files go (created when missing)\n"
    "  --index K     only icon K\n"
    "  --size N      DIR/NAME-K.png at N x N (1 to 1024) from the stored image that\n"
    "                fits best: the smallest one at least N wide, scaled down\n"
    "                smoothly, else the largest, enlarged; a picture that is not\n"
    "                square keeps its proportion, centred on transparency\n"
    "  --ico         DIR/NAME-K.ico instead: the 32 x 32 icon as a one-image ICO\n"
    "  --all-sizes   DIR/NAME-K.ico with the whole icon group, every image as\n"
    "                stored in the file\n"
    "  --all-sizes --png\n"
    "                DIR/NAME-K-WxH.png for every stored image, at its own size\n"
    "                (a second image of one size in a group gets -J, its place in\n"
    "                the group, after WxH)\n"
    "\n"
    "As the window's Export does it, with the same names and bytes:\n"
    "  --sizes LIST  PNG files at each size of LIST (16,32,48,256; 1 to 1024);\n"
    "                \"stored\" in LIST: every size the icon group stores, from\n"
    "                its deepest image of that size; with --ico one ICO file of\n"
    "                those sizes (up to 256)\n"
    "  --name PATTERN  file names from the fields {file} (the name with its\n"
    "                extension), {name}, {ext}, {index}, {id} (the group's\n"
    "                resource ID or name) and {size} (\"16+32\" for an ICO of\n"
    "                sizes, \"stored\" for --all-sizes); default\n"
    "                {file}-{index}-{size} with --sizes, else {file}-{index};\n"
    "                .png or .ico is added. A pattern holding \"/\" is refused.\n"
    "  --per-file-dirs  each file's icons in DIR/NAME/\n"
    "  -n, --no-clobber  keep files that exist (they are counted as skipped)\n"
    "\n"
    "An icon that cannot be read is reported and writes nothing. One file may\n"
    "write at most 64 times its own size (at least 8 MiB); what goes beyond is\n"
    "left unwritten and reported. Two files of one name are not extracted into\n"
    "one DIR.\n"
    "\n"
    "Cursors (cursor groups of executables, .cur and .ani files):\n"
    "  --cursors     DIR/NAME-K.png for every cursor K at 32 pixels (an animated\n"
    "                cursor: DIR/NAME-K-F.png for each frame F); with --index K,\n"
    "                --size N and --all-sizes --png (DIR/NAME-K[-F]-WxH.png) as\n"
    "                for icons; --all-sizes alone writes DIR/NAME-K.cur with the\n"
    "                group's images and hot spots, or the .ani as stored.\n"
    "                A monochrome cursor's inverted-screen pixels are drawn as\n"
    "                they look over white (the inverse of their colour).\n"
    "  --xcursor     DIR/NAME-K.xcursor: an X cursor file of every size the\n"
    "                cursor stores, one image per animation step with its hot\n"
    "                spot and delay (implies --cursors)\n";

// The 256 characters after which names are cut are also kMaxNameCharacters in IconInput.cpp, and
// the text has to follow if that constant changes. The output limit is the larger of two figures:
// 8 times 128 KiB is 1 MiB, so the floor applies to files below that size, while a 1 MiB file may
// print 8 MiB. A jiffy of 1/60 s makes a step of 6 jiffies last a tenth of a second. The JSON keys
// are quoted with \" because a bare quote would end the literal.
constexpr std::string_view kListHelp =
    "Usage: morvane-icons list [--cursors] [--json] FILE...\n"
    "Lists every icon group of each file: its index, resource ID or name, and\n"
    "each stored image's width, height, bit depth and format (BMP or PNG).\n"
    "\n"
    "  --json   one JSON object per file, an array of them for several files:\n"
    "           {\"file\", \"error\", \"groups\": [{\"index\", \"id\", \"name\",\n"
    "           \"entries\": [{\"width\", \"height\", \"bitDepth\", \"format\"}]}]}\n"
    "           (\"id\" or \"name\" is null; \"format\" is \"BMP\" or \"PNG\";\n"
    "           \"error\" is null unless the file cannot be read)\n"
    "\n"
    "Sizes are those of the group's directory, bit depths its own (planes times\n"
    "bits) or, where it gives none, the image's. Names are cut after 256\n"
    "characters (with a mark). One file may print at most 8 times its own size\n"
    "(at least 1 MiB): the listing stops there, says so and exits with 1 (the\n"
    "JSON object then ends with \"truncated\": true).\n"
    "\n"
    "  --cursors  the cursors instead, each image with its hot spot (moved into\n"
    "           the image where it lies outside, and said), an animation with\n"
    "           its frames, steps and length in jiffies (1/60 s), and what was\n"
    "           mended reading it as notes. JSON: {\"file\", \"error\",\n"
    "           \"cursors\": [{\"index\", \"id\", \"name\", \"animated\", \"frames\",\n"
    "           \"steps\": [{\"frame\", \"jiffies\"}], \"entries\": [{\"width\",\n"
    "           \"height\", \"bitDepth\", \"format\", \"hotSpot\": {\"x\", \"y\"},\n"
    "           \"hotSpotClamped\"}]}], \"notes\"}\n";

// The two lists of names are matched by position, fifteen in each, with "Crosshair or Cross"
// counting as one role. The ninth role, SizeNS, therefore becomes the ninth X cursor,
// sb_v_double_arrow. A role added, dropped or moved in one list needs the same change in the
// other, or the names after it are paired wrongly.
constexpr std::string_view kCursorThemeHelp =
    "Usage: morvane-icons cursor-theme [--name NAME] -o DIR FOLDER\n"
    "Writes an X cursor theme, DIR/NAME/cursors/ and DIR/NAME/index.theme, from\n"
    "the Windows cursors (.cur, .ani) of FOLDER: those an install.inf there\n"
    "names for each role, else files named after the roles (Arrow, Help,\n"
    "AppStarting, Wait, Crosshair or Cross, IBeam, NWPen, No, SizeNS, SizeWE,\n"
    "SizeNWSE, SizeNESW, SizeAll, UpArrow, Hand). Each becomes the X cursor of\n"
    "its role (left_ptr, help, left_ptr_watch, watch, crosshair, xterm, pencil,\n"
    "not-allowed, sb_v_double_arrow, sb_h_double_arrow, bd_double_arrow,\n"
    "fd_double_arrow, fleur, center_ptr, hand2) with the other names programs ask\n"
    "for as symbolic links to it (default, text, pointer, ns-resize ...).\n"
    "\n"
    "  --name NAME   the theme's name (default: the scheme's name in install.inf,\n"
    "                else the folder's name)\n"
    "  -o DIR        where the theme's folder goes (~/.icons to use it)\n"
    "\n"
    "Roles without a cursor and cursors that cannot be converted are noted on\n"
    "standard error; the theme is written with the rest.\n";

// This differs from extract --size in one point: a stored image smaller than SIZE is given as it
// is, not enlarged. With 48 as the largest stored image and -s 256, the thumbnail is 48 pixels
// wide, where extract --size 256 would scale it up. DecodeBestEntry in IconEntries.cpp draws the
// same distinction with allowEnlarge.
constexpr std::string_view kThumbnailHelp =
    "Usage: morvane-icons thumbnail [-s SIZE] INPUT OUTPUT\n"
    "Writes the icon a Windows desktop shows for INPUT (its first icon group;\n"
    "an ICO file's own images) as a PNG with alpha to OUTPUT, for the desktop's\n"
    "thumbnailer. INPUT may be a file:// URI.\n"
    "\n"
    "  -s SIZE   the thumbnail size, 1 to 1024 (default 256): the smallest stored\n"
    "            image at least SIZE wide, scaled down smoothly to SIZE, else the\n"
    "            largest as stored (never enlarged)\n"
    "\n"
    "An existing regular OUTPUT is written in place (the file a thumbnail service\n"
    "created and holds open gets the picture). Exits with 1 and writes nothing\n"
    "when the file has no icon.\n";

// The nested brackets in the usage line carry a rule: --icons has a meaning only together with
// --json. The plain output and the JSON name one figure differently, peak_mb and peakMb, so both
// spellings are intended. For distinct, three icons of which two are identical count as 2.
constexpr std::string_view kScanHelp =
    "Usage: morvane-icons scan [--json [--icons]] [--small-exe-icons] [DIR]\n"
    "Builds the icon catalogue of DIR (default: the Windows system directory of\n"
    "the Wine prefix, or Wine's own library directory) as the window does and\n"
    "prints files=N icons=M seconds=S peak_mb=P. A progress bar runs on standard\n"
    "error when that is a terminal.\n"
    "\n"
    "  --json             the same as a JSON object: {\"directory\", \"files\",\n"
    "                     \"icons\", \"seconds\", \"peakMb\", \"blankIcons\",\n"
    "                     \"distinct\", \"unreadableFiles\"}; distinct counts the\n"
    "                     different pictures (icons identical at every size two\n"
    "                     groups both store count once)\n"
    "  --icons            with --json, \"iconRecords\": one object per icon, {\"file\",\n"
    "                     \"index\", \"id\", \"name\", \"sizes\", \"hash\" (of the\n"
    "                     32 px picture, FNV-1a), \"identicalTo\" (the position of\n"
    "                     the first icon identical to it)}\n"
    "  --small-exe-icons  executables get the desktop's small icon for their type\n"
    "\n"
    "A file that cannot be read is named on standard error with the reason; the\n"
    "scan goes on and exits with 1.\n";

// The command has three forms, and the two "or:" lines are indented to stand under the first.
// $XDG_DATA_HOME, $WINEPREFIX and ~ are shown to the user literally; nothing expands them here.
// NxN stands for the size twice, so the 48 pixel icon lies under 48x48/apps.
constexpr std::string_view kLauncherHelp =
    "Usage: morvane-icons launcher [--name NAME] [--prefix WINEPREFIX] [--icon FILE,INDEX] EXE\n"
    "  or:  morvane-icons launcher --remove ID\n"
    "  or:  morvane-icons launcher --set-icon DESKTOP-FILE --icon FILE,INDEX\n"
    "Makes a menu entry that starts EXE with Wine, with the program's own icon:\n"
    "the icon group's stored sizes and 16, 24, 32, 48, 64, 128 and 256 pixels as\n"
    "$XDG_DATA_HOME/icons/hicolor/NxN/apps/ID.png and the desktop entry\n"
    "$XDG_DATA_HOME/applications/ID.desktop (ID is morvane- and the name's letters\n"
    "and digits). Prints the ID and the files written.\n"
    "\n"
    "  --name NAME         the menu's name (default: EXE's name without extension)\n"
    "  --prefix WINEPREFIX the Wine prefix it runs in (default: the one EXE lies in,\n"
    "                      else $WINEPREFIX or ~/.wine)\n"
    "  --icon FILE,INDEX   the icon (default: EXE,0)\n"
    "  --remove ID         removes the launcher ID made and its icons, nothing else\n"
    "  --set-icon DESKTOP-FILE\n"
    "                      gives an existing desktop entry the icon, keeping its old\n"
    "                      text as DESKTOP-FILE.morvane-backup (one of the system is\n"
    "                      changed as a copy in $XDG_DATA_HOME/applications)\n"
    "\n"
    "Files of another program are never replaced: an ID whose desktop entry or\n"
    "icons Morvane did not write is refused, and a folder that cannot be written\n"
    "leaves nothing written. The icon cache is refreshed when\n"
    "gtk-update-icon-cache is installed.\n";

// Help has an entry of its own, so asking for the help of "help" yields these two lines and not
// the general text.
constexpr std::string_view kHelpHelp = "Usage: morvane-icons help [COMMAND]\n"
                                       "Shows the tool's help, or the help of COMMAND.\n";

// The size must equal the number of rows. With more rows than 8 the array does not compile; with
// fewer, the remaining pairs are empty, and CommandHelp would then find an empty command name and
// return an empty text for it. The table stands after the texts because it copies their views at
// compile time. Row order does not affect the result while the names differ.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kCommands{{
    {"count", kCountHelp},
    {"extract", kExtractHelp},
    {"list", kListHelp},
    {"thumbnail", kThumbnailHelp},
    {"scan", kScanHelp},
    {"launcher", kLauncherHelp},
    {"cursor-theme", kCursorThemeHelp},
    {"help", kHelpHelp},
}};

} // namespace

// The view points into a literal, which lives as long as the program, so the caller may keep it
// and has nothing to free.
std::string_view ToolHelp() {
    return kToolHelp;
}

// Compares the name with each row in turn, which is cheap enough for eight rows. The match is
// exact and respects case: "list" is found, while "List", "list " and "--help" are not. The view
// returned does not depend on the lifetime of the argument.
std::optional<std::string_view> CommandHelp(std::string_view command) {
    for (const auto& [name, help] : kCommands) {
        if (name == command) {
            return help;
        }
    }
    // An absent value, not an empty text, marks an unknown command, so the caller can tell it
    // apart and treat it as an error.
    return std::nullopt;
}

} // namespace morvane::tools
