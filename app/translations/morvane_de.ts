<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Morvane</name>
    <message>
        <source>Make launcher</source>
        <translation>Starter anlegen</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Program:</source>
        <translation>&amp;Programm:</translation>
    </message>
    <message>
        <source>Wine &amp;prefix:</source>
        <translation>Wine-&amp;Präfix:</translation>
    </message>
    <message>
        <source>The menu entry starts the program with Wine in this prefix.</source>
        <translation>Der Menüeintrag startet das Programm mit Wine in diesem Präfix.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Set icon of launcher</source>
        <translation>Symbol eines Starters setzen</translation>
    </message>
    <message>
        <source>Desktop entries (*.desktop)</source>
        <translation>Desktop-Einträge (*.desktop)</translation>
    </message>
    <message>
        <source>, scaled from another size of the group</source>
        <translation>, aus einer anderen Größe der Gruppe skaliert</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>%1: %2 bits per pixel</source>
        <translation>%1: %2 Bit pro Pixel</translation>
    </message>
    <message>
        <source>%1 (Wine built-in)</source>
        <translation>%1 (in Wine eingebaut)</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>%1: not found</source>
        <translation>%1: nicht gefunden</translation>
    </message>
    <message>
        <source>
The Wine prefix has no system32: Wine&apos;s own libraries are shown.</source>
        <translation>
Das Wine-Präfix hat kein system32: Die eigenen Bibliotheken von Wine werden gezeigt.</translation>
    </message>
    <message>
        <source>The specified path was not found: %1 was looked for in %2/drive_c/windows/system32 and in %3; set WINEPREFIX or open a folder.</source>
        <translation>Der angegebene Pfad wurde nicht gefunden: %1 wurde in %2/drive_c/windows/system32 und in %3 gesucht; setzen Sie WINEPREFIX oder öffnen Sie einen Ordner.</translation>
    </message>
    <message>
        <source>This folder is empty.</source>
        <translation>Dieser Ordner ist leer.</translation>
    </message>
    <message>
        <source>No icons in these files.</source>
        <translation>Diese Dateien enthalten keine Symbole.</translation>
    </message>
    <message>
        <source>Nothing here could be read.</source>
        <translation>Hier konnte nichts gelesen werden.</translation>
    </message>
    <message>
        <source>No file name contains “%1”.</source>
        <translation>Kein Dateiname enthält „%1“.</translation>
    </message>
    <message>
        <source>No icon matches “%1”.</source>
        <translation>Kein Symbol passt zu „%1“.</translation>
    </message>
    <message>
        <source>The filter does not know “%1”; rest the mouse on the box for the words it knows.</source>
        <translation>Der Filter kennt „%1“ nicht; halten Sie die Maus über das Feld, um die Wörter zu sehen, die er kennt.</translation>
    </message>
    <message>
        <source>Nothing to show: open a folder or set WINEPREFIX.</source>
        <translation>Nichts zu zeigen: Öffnen Sie einen Ordner oder setzen Sie WINEPREFIX.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no longer there; nothing was saved.</source>
        <translation>Die Datei „%1“ ist nicht mehr da; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Cannot save the settings to &quot;%1&quot;.</source>
        <translation>Die Einstellungen können nicht in „%1“ gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>morvane::TExportDialog</name>
    <message>
        <source>Replace all</source>
        <translation>Alle ersetzen</translation>
    </message>
    <message>
        <source>Existing files are replaced</source>
        <translation>Vorhandene Dateien werden ersetzt</translation>
    </message>
    <message>
        <source>Skip existing</source>
        <translation>Vorhandene überspringen</translation>
    </message>
    <message>
        <source>Existing files are kept; the new ones are not written</source>
        <translation>Vorhandene Dateien bleiben; die neuen werden nicht geschrieben</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Beide behalten</translation>
    </message>
    <message>
        <source>A new file gets &quot; (2)&quot; before its extension</source>
        <translation>Eine neue Datei erhält &quot; (2)&quot; vor ihrer Endung</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählte</translation>
    </message>
    <message>
        <source>All shown</source>
        <translation>Alle gezeigten</translation>
    </message>
    <message>
        <source>All loaded</source>
        <translation>Alle geladenen</translation>
    </message>
</context>
<context>
    <name>morvane::TForm1</name>
    <message>
        <source>nothing was copied.</source>
        <translation>nichts wurde kopiert.</translation>
    </message>
    <message>
        <source>nothing was dragged.</source>
        <translation>nichts wurde gezogen.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is no longer there.</source>
        <translation>Der Ordner „%1“ ist nicht mehr da.</translation>
    </message>
    <message>
        <source>Cannot open the folder &quot;%1&quot;.</source>
        <translation>Der Ordner „%1“ kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Copy	Ctrl+C</source>
        <translation>Kopieren	Strg+C</translation>
    </message>
    <message>
        <source>Save PNG…	Ctrl+S</source>
        <translation>PNG speichern …	Strg+S</translation>
    </message>
    <message>
        <source>Save ICO…	Ctrl+Shift+S</source>
        <translation>ICO speichern …	Strg+Umschalt+S</translation>
    </message>
    <message>
        <source>Save all sizes…</source>
        <translation>Alle Größen speichern …</translation>
    </message>
    <message>
        <source>Export…	Ctrl+E</source>
        <translation>Exportieren …	Strg+E</translation>
    </message>
    <message>
        <source>Copy icon location</source>
        <translation>Symbolort kopieren</translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation>Enthaltenden Ordner öffnen</translation>
    </message>
    <message>
        <source>Make launcher…</source>
        <translation>Starter anlegen …</translation>
    </message>
    <message>
        <source>Set icon of launcher…</source>
        <translation>Symbol eines Starters setzen …</translation>
    </message>
    <message>
        <source>Launcher</source>
        <translation>Starter</translation>
    </message>
    <message>
        <source>no launcher was made.</source>
        <translation>kein Starter wurde angelegt.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; is not there; %2</source>
        <translation>Das Programm „%1“ ist nicht da; %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in the menu now (%2).</source>
        <translation>„%1“ ist jetzt im Menü (%2).</translation>
    </message>
    <message>
        <source>nothing was changed.</source>
        <translation>nichts wurde geändert.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; shows this icon now.</source>
        <translation>„%1“ zeigt jetzt dieses Symbol.</translation>
    </message>
    <message>
        <source>Icon %1 of &quot;%2&quot; cannot be read (%3); %4</source>
        <translation>Symbol %1 von „%2“ kann nicht gelesen werden (%3); %4</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no longer there; %2</source>
        <translation>Die Datei „%1“ ist nicht mehr da; %2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; no longer holds icon %2 at %3; %4</source>
        <translation>Die Datei „%1“ enthält Symbol %2 nicht mehr in %3; %4</translation>
    </message>
    <message>
        <source>%1 problem</source>
        <translation>%1 Problem</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 Probleme</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Probleme</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Icon %1 of &quot;%2&quot; cannot be read (%3); it cannot be saved.</source>
        <translation>Symbol %1 von „%2“ kann nicht gelesen werden (%3); es kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>nothing was saved.</source>
        <translation>nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; no longer holds a usable icon %2; nothing was saved.</source>
        <translation>Die Datei „%1“ enthält kein brauchbares Symbol %2 mehr; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; no longer holds icon %2; nothing was saved.</source>
        <translation>Die Datei „%1“ enthält Symbol %2 nicht mehr; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>, %1 cannot be read</source>
        <translation>, %1 nicht lesbar</translation>
    </message>
    <message>
        <source>%1
Icon index %2</source>
        <translation>%1
Symbolindex %2</translation>
    </message>
    <message>
        <source>
Cannot be read: </source>
        <translation>
Nicht lesbar: </translation>
    </message>
    <message>
        <source>
Sizes: %1</source>
        <translation>
Größen: %1</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>
%1 identical; also in:
</source>
        <translation>
%1 gleich; auch in:
</translation>
    </message>
    <message>
        <source> (cannot be read)</source>
        <translation> (nicht lesbar)</translation>
    </message>
    <message>
        <source>Cannot be read: </source>
        <translation>Nicht lesbar: </translation>
    </message>
    <message>
        <source> · %1 selected</source>
        <translation> · %1 ausgewählt</translation>
    </message>
    <message>
        <source>An export is running; it must end, or be cancelled, before the next one.</source>
        <translation>Ein Export läuft; er muss enden oder abgebrochen werden, bevor der nächste beginnt.</translation>
    </message>
    <message>
        <source>Export to</source>
        <translation>Exportieren nach</translation>
    </message>
    <message>
        <source>An export is running already.</source>
        <translation>Ein Export läuft bereits.</translation>
    </message>
    <message>
        <source>Choose a folder.</source>
        <translation>Wählen Sie einen Ordner.</translation>
    </message>
    <message>
        <source>%1 written to %2</source>
        <translation>%1 nach %2 geschrieben</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Cancelled: </source>
        <translation>Abgebrochen: </translation>
    </message>
    <message>
        <source>, %1 skipped</source>
        <translation>, %1 übersprungen</translation>
    </message>
    <message>
        <source>, 1 problem</source>
        <translation>, 1 Problem</translation>
    </message>
    <message>
        <source>, %1 problems</source>
        <translation>, %1 Probleme</translation>
    </message>
    <message>
        <source>Export problems</source>
        <translation>Probleme beim Export</translation>
    </message>
    <message>
        <source>No folder for the icons&apos; files; nothing was copied.</source>
        <translation>Kein Ordner für die Dateien der Symbole; nichts wurde kopiert.</translation>
    </message>
    <message>
        <source>The selected icons have no pictures; nothing was copied.</source>
        <translation>Die ausgewählten Symbole haben keine Bilder; nichts wurde kopiert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no longer there; nothing was saved.</source>
        <translation>Die Datei „%1“ ist nicht mehr da; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Cursor %1 of &quot;%2&quot; cannot be converted: %3; nothing was saved.</source>
        <translation>Zeiger %1 von „%2“ lässt sich nicht umwandeln: %3; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>The cursor theme could not be written: %1; nothing was saved.</source>
        <translation>Das Zeigerthema ließ sich nicht schreiben: %1; nichts wurde gespeichert.</translation>
    </message>
    <message>
        <source>Export as X cursor…</source>
        <translation>Als X-Zeiger exportieren…</translation>
    </message>
    <message>
        <source>Export as cursor theme…</source>
        <translation>Als Zeigerthema exportieren…</translation>
    </message>
    <message>
        <source>Shown at %1, as Save PNG writes it</source>
        <translation>In %1 gezeigt, wie „PNG speichern“ es schreibt</translation>
    </message>
    <message>
        <source>Loading was cancelled after %1 of %2 files: the list is partial.</source>
        <translation>Das Laden wurde nach %1 von %2 Dateien abgebrochen: die Liste ist unvollständig.</translation>
    </message>
    <message>
        <source> (partial)</source>
        <translation> (unvollständig)</translation>
    </message>
    <message>
        <source>%1 identical; also in:</source>
        <translation>%1 gleich; auch in:</translation>
    </message>
</context>
</TS>
