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
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Vorgang nicht zulässig</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Speicherplatzkontingent überschritten</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Dateisystem nur lesbar</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Nicht genügend Hauptspeicher verfügbar</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Die Datei existiert bereits</translation>
    </message>
    <message>
        <source>There are no icons to export.</source>
        <translation>Es gibt keine Symbole zu exportieren.</translation>
    </message>
    <message>
        <source>Choose a format.</source>
        <translation>Wählen Sie ein Format.</translation>
    </message>
    <message>
        <source>Choose a size.</source>
        <translation>Wählen Sie eine Größe.</translation>
    </message>
    <message>
        <source>Choose a size of at most %1 for the ICO files.</source>
        <translation>Wählen Sie für die ICO-Dateien eine Größe von höchstens %1.</translation>
    </message>
    <message>
        <source>Choose a folder.</source>
        <translation>Wählen Sie einen Ordner.</translation>
    </message>
    <message>
        <source>The name pattern is empty.</source>
        <translation>Das Namensmuster ist leer.</translation>
    </message>
    <message>
        <source>The name pattern holds &quot;/&quot;: files go only into the chosen folder.</source>
        <translation>Das Namensmuster enthält „/“: Dateien kommen nur in den gewählten Ordner.</translation>
    </message>
    <message>
        <source>The name pattern holds a NUL character.</source>
        <translation>Das Namensmuster enthält ein NUL-Zeichen.</translation>
    </message>
    <message>
        <source>The name pattern has an unmatched brace.</source>
        <translation>Das Namensmuster hat eine Klammer ohne Gegenstück.</translation>
    </message>
    <message>
        <source>The name pattern has an unknown field {%1}.</source>
        <translation>Das Namensmuster hat ein unbekanntes Feld {%1}.</translation>
    </message>
    <message>
        <source>The name pattern names a folder (&quot;%1&quot;), not a file.</source>
        <translation>Das Namensmuster nennt einen Ordner („%1“), keine Datei.</translation>
    </message>
    <message>
        <source>The name pattern needs {file} or {name}: icons of different files would get one name (or choose one folder per file).</source>
        <translation>Das Namensmuster braucht {file} oder {name}, sonst hießen Symbole verschiedener Dateien gleich (oder: ein Ordner je Datei).</translation>
    </message>
    <message>
        <source>The name pattern needs {index} or {id}: the icons of a file would get one name.</source>
        <translation>Das Namensmuster braucht {index} oder {id}: Die Symbole einer Datei bekämen einen gemeinsamen Namen.</translation>
    </message>
    <message>
        <source>The name pattern needs {size}: the sizes of an icon would get one name.</source>
        <translation>Das Namensmuster braucht {size}: Die Größen eines Symbols bekämen einen gemeinsamen Namen.</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>der Name ist leer</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names a folder, not a file</source>
        <translation>„%1“ nennt einen Ordner, keine Datei</translation>
    </message>
    <message>
        <source>a name cannot hold &quot;/&quot;</source>
        <translation>ein Name kann kein „/“ enthalten</translation>
    </message>
    <message>
        <source>the name is too long (%1 bytes, at most %2)</source>
        <translation>der Name ist zu lang (%1 Bytes, höchstens %2)</translation>
    </message>
    <message>
        <source>the name pattern gives &quot;%1&quot;</source>
        <translation>das Namensmuster ergibt „%1“</translation>
    </message>
    <message>
        <source>another file of this export has that name</source>
        <translation>eine andere Datei dieses Exports hat diesen Namen</translation>
    </message>
    <message>
        <source>every name up to &quot;%1&quot; is taken</source>
        <translation>jeder Name bis „%1“ ist vergeben</translation>
    </message>
    <message>
        <source>the file is no longer there</source>
        <translation>die Datei ist nicht mehr da</translation>
    </message>
    <message>
        <source>the file changed since it was loaded</source>
        <translation>die Datei hat sich seit dem Laden geändert</translation>
    </message>
    <message>
        <source>it has no icon %1 (it has %2)</source>
        <translation>sie hat kein Symbol %1 (sie hat %2)</translation>
    </message>
    <message>
        <source>stopped before icon %1: its icon groups name more image data than the file could hold</source>
        <translation>vor Symbol %1 angehalten: Ihre Symbolgruppen nennen mehr Bilddaten, als die Datei fassen könnte</translation>
    </message>
    <message>
        <source>icon %1: the icon group cannot be read</source>
        <translation>Symbol %1: Die Symbolgruppe kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>icon %1 has no usable image at that size</source>
        <translation>Symbol %1 hat kein brauchbares Bild in dieser Größe</translation>
    </message>
    <message>
        <source>stopped: one file may write at most %1 bytes</source>
        <translation>angehalten: Eine Datei darf höchstens %1 Bytes schreiben</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>cannot make the folder: %1</source>
        <translation>der Ordner kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>%1; the export stopped here</source>
        <translation>%1; der Export hielt hier an</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>not writing through a dangling symbolic link</source>
        <translation>kein Schreiben durch eine ins Leere zeigende symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>it is the input file</source>
        <translation>das ist die Eingabedatei</translation>
    </message>
    <message>
        <source>not a regular file, a character device or a FIFO</source>
        <translation>weder gewöhnliche Datei noch zeichenorientiertes Gerät noch FIFO</translation>
    </message>
</context>
<context>
    <name>morvane::TDetailsView</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Resource</source>
        <translation>Ressource</translation>
    </message>
    <message>
        <source>Sizes</source>
        <translation>Größen</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Tiefe</translation>
    </message>
    <message>
        <source>Formats</source>
        <translation>Formate</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>Kopien</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Nicht lesbar</translation>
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
    <message>
        <source>Export icons</source>
        <translation>Symbole exportieren</translation>
    </message>
    <message>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Formats</source>
        <translation>Formate</translation>
    </message>
    <message>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>ICO of the chosen sizes</source>
        <translation>ICO in gewählten Größen</translation>
    </message>
    <message>
        <source>ICO of the group as stored</source>
        <translation>ICO wie gespeichert</translation>
    </message>
    <message>
        <source>Sizes</source>
        <translation>Größen</translation>
    </message>
    <message>
        <source>Each stored size</source>
        <translation>Gespeicherte Größen</translation>
    </message>
    <message>
        <source>File names</source>
        <translation>Dateinamen</translation>
    </message>
    <message>
        <source>One folder per source file</source>
        <translation>Ein Ordner je Quelldatei</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen …</translation>
    </message>
    <message>
        <source>Existing files</source>
        <translation>Vorhandene Dateien</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
    <message>
        <source>Icons are being written as files; they must be done, or cancelled, before the next copy, drag or export.</source>
        <translation>Symbole werden als Dateien geschrieben; das muss fertig sein oder abgebrochen werden, bevor das nächste Kopieren, Ziehen oder Exportieren beginnt.</translation>
    </message>
    <message>
        <source>Cancelled: nothing was copied.</source>
        <translation>Abgebrochen: Nichts wurde kopiert.</translation>
    </message>
    <message>
        <source>Cancelled: nothing to drag.</source>
        <translation>Abgebrochen: Nichts zum Ziehen.</translation>
    </message>
    <message>
        <source>1 file copied</source>
        <translation>1 Datei kopiert</translation>
    </message>
    <message>
        <source>%1 files copied</source>
        <translation>%1 Dateien kopiert</translation>
    </message>
    <message>
        <source>1 file ready: drag the selected icons again.</source>
        <translation>1 Datei bereit: Ziehen Sie die ausgewählten Symbole noch einmal.</translation>
    </message>
    <message>
        <source>%1 files ready: drag the selected icons again.</source>
        <translation>%1 Dateien bereit: Ziehen Sie die ausgewählten Symbole noch einmal.</translation>
    </message>
</context>
<context>
    <name>morvane::TViewSwitch</name>
    <message>
        <source>Tiles (Ctrl+1) or details (Ctrl+2)</source>
        <translation>Kacheln (Strg+1) oder Details (Strg+2)</translation>
    </message>
</context>
</TS>
