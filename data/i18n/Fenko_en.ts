<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ACCompetitorData</name>
    <message>
        <source>Die Meldung hat %1 Sportler, ein Wertungsbogen fasst höchstens %2.</source>
        <translation>The entry has %1 athletes; a judging sheet holds at most %2.</translation>
    </message>
    <message>
        <source>Das Datum der Bestleistung %1 passt nicht in den Datensatz.</source>
        <translation>The date of the personal best %1 does not fit into the record.</translation>
    </message>
</context>
<context>
    <name>AddressDB</name>
    <message>
        <source>Anprechpartner:</source>
        <translation>Contact person:</translation>
    </message>
    <message>
        <source>Fachwart:</source>
        <translation>Discipline officer:</translation>
    </message>
    <message>
        <source>Str.:</source>
        <translation>Street:</translation>
    </message>
    <message>
        <source>PLZ:</source>
        <translation>Postcode:</translation>
    </message>
    <message>
        <source>Ort:</source>
        <translation>Town:</translation>
    </message>
    <message>
        <source>Tel.:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Fax.:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Starter</source>
        <translation>Starter</translation>
    </message>
    <message>
        <source>Nachname:</source>
        <translation>Surname:</translation>
    </message>
    <message>
        <source>Vorname:</source>
        <translation>First name:</translation>
    </message>
    <message>
        <source>geboren:</source>
        <translation>Born:</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>w</source>
        <translation>f</translation>
    </message>
    <message>
        <source>Sportler</source>
        <translation>Athlete</translation>
    </message>
    <message>
        <source>Jahrgang</source>
        <translation>Year of birth</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Nation</source>
        <translation>Nation</translation>
    </message>
    <message>
        <source>Dem Verein sind noch Sportler zugeordnet!</source>
        <translation>Athletes are still assigned to the club!</translation>
    </message>
    <message>
        <source>Die Person mit der ID %1 ist nicht gespeichert.</source>
        <translation>The person with the ID %1 is not stored.</translation>
    </message>
</context>
<context>
    <name>AddressImport</name>
    <message>
        <source>keinen Verein gefunden</source>
        <translation>no club found</translation>
    </message>
</context>
<context>
    <name>AnzeigeWindow</name>
    <message>
        <source>Schriftfarbe Ampel grün</source>
        <translation>Text colour, green traffic light</translation>
    </message>
    <message>
        <source>Schriftfarbe Ampel rot</source>
        <translation>Text colour, red traffic light</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>ohne</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Nation</source>
        <translation>Nation</translation>
    </message>
    <message>
        <source>Verband</source>
        <translation>Federation</translation>
    </message>
    <message>
        <source>Verein</source>
        <translation>Club</translation>
    </message>
    <message>
        <source>Uhr absteigend</source>
        <translation>Clock counting down</translation>
    </message>
    <message>
        <source>Wertung</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>aufsteigende Wertung</source>
        <translation>Score counting up</translation>
    </message>
    <message>
        <source>mit Faktoren</source>
        <translation>With factors</translation>
    </message>
    <message>
        <source>mit Differenz</source>
        <translation>With difference</translation>
    </message>
    <message>
        <source>Fortschrittsanzeige</source>
        <translation>Progress bar</translation>
    </message>
    <message>
        <source>grafische Rangliste</source>
        <translation>Graphical ranking</translation>
    </message>
    <message>
        <source>Rangliste nur gewertet</source>
        <translation>Ranking: judged only</translation>
    </message>
    <message>
        <source>Pausen Programm</source>
        <translation>Break program</translation>
    </message>
    <message>
        <source>Relaiskarte</source>
        <translation>Relay card</translation>
    </message>
    <message>
        <source>über Anzeige</source>
        <translation>About Anzeige</translation>
    </message>
    <message>
        <source>Netzwerk Version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;Dieses Programm ist das &lt;b&gt;Anzeige-Modul&lt;/b&gt; für die offene elektronische Wertung im Kunstradsport.</source>
        <translation>Network version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;This program is the &lt;b&gt;display module&lt;/b&gt; for the open electronic scoring in artistic cycling.</translation>
    </message>
    <message>
        <source>Fläche %1</source>
        <translation>Area %1</translation>
    </message>
    <message>
        <source>Mitteilung</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Zur Zeit stehen noch keine Daten zur Verfügung</source>
        <translation>No data available yet</translation>
    </message>
</context>
<context>
    <name>ApplicationWindow</name>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Verbinden...</source>
        <translation>Connect...</translation>
    </message>
    <message>
        <source>Vergleichen...</source>
        <translation>Compare...</translation>
    </message>
    <message>
        <source>Schützen...</source>
        <translation>Protect...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Schrift</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Vordergrund</source>
        <translation>Foreground</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Tastenbelegung</source>
        <translation>Key bindings</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Namen Format</source>
        <translation>Name format</translation>
    </message>
    <message>
        <source>Dezimal Trennzeichen</source>
        <translation>Decimal separator</translation>
    </message>
    <message>
        <source>,  (Komma)</source>
        <translation>,  (comma)</translation>
    </message>
    <message>
        <source>.  (Punkt)</source>
        <translation>.  (point)</translation>
    </message>
    <message>
        <source>Email Einstellungen</source>
        <translation>E-mail settings</translation>
    </message>
    <message>
        <source>Startgemeinschaften ...</source>
        <translation>Combined clubs ...</translation>
    </message>
    <message>
        <source>Mannschaften U13/U11</source>
        <translation>Teams U13/U11</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Jury</source>
        <translation>Jury</translation>
    </message>
    <message>
        <source>aktuelle Übung</source>
        <translation>Current exercise</translation>
    </message>
    <message>
        <source>alternierende Zeilenfarbe</source>
        <translation>Alternating row colours</translation>
    </message>
    <message>
        <source>Ende Signal</source>
        <translation>End signal</translation>
    </message>
    <message>
        <source>Netzwerkwarnungen</source>
        <translation>Network warnings</translation>
    </message>
    <message>
        <source>Aktualisierung</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Stammverein</source>
        <translation>Home club</translation>
    </message>
    <message>
        <source>Internetzugriff</source>
        <translation>Internet access</translation>
    </message>
    <message>
        <source>Netzwerk Bugfix</source>
        <translation>Network bug fix</translation>
    </message>
    <message>
        <source>Windows Bugfix</source>
        <translation>Windows bug fix</translation>
    </message>
    <message>
        <source>Werkzeuge</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Formulare</source>
        <translation>Forms</translation>
    </message>
    <message>
        <source>alle WB prüfen</source>
        <translation>Check all judging sheets</translation>
    </message>
    <message>
        <source>Teams melden</source>
        <translation>Enter teams</translation>
    </message>
    <message>
        <source>Netzwerk rücksetzen</source>
        <translation>Reset network</translation>
    </message>
    <message>
        <source>InternetAdapter</source>
        <translation>Internet adapter</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Korrigieren</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>WB Senden</source>
        <translation>Send judging sheet</translation>
    </message>
    <message>
        <source>Sync Dialog</source>
        <translation>Sync dialog</translation>
    </message>
    <message>
        <source>über Fenko</source>
        <translation>About Fenko</translation>
    </message>
    <message>
        <source>über Quarn</source>
        <translation>About Quarn</translation>
    </message>
    <message>
        <source>überTorvel</source>
        <translation>About Torvel</translation>
    </message>
    <message>
        <source>Tutorials</source>
        <translation>Tutorials</translation>
    </message>
    <message>
        <source>Tooltipps</source>
        <translation>Tooltips</translation>
    </message>
    <message>
        <source>Wenn Sie die &lt;b&gt;online-Hilfe&lt;/b&gt; oder die &lt;b&gt;Reglementtexte&lt;/b&gt; geöffnet haben, kann es etwas dauern, bis die Dokumente gelesen werden.&lt;br&gt;&lt;br&gt;Bei einigen wenigen Programmen z.B. &lt;b&gt;Fenko und QuarnTraining&lt;/b&gt; müssen Sie das &lt;b&gt;Programm neu starten&lt;/b&gt; damit auch das &lt;b&gt;Hauptfenster die neue Einstellung übernimmt&lt;/b&gt;!</source>
        <translation>If the &lt;b&gt;online help&lt;/b&gt; or the &lt;b&gt;rule texts&lt;/b&gt; are open, it may take a moment until the documents have been read.&lt;br&gt;&lt;br&gt;With a few programs, e.g. &lt;b&gt;Fenko and QuarnTraining&lt;/b&gt;, you have to &lt;b&gt;restart the program&lt;/b&gt; so that the &lt;b&gt;main window takes the new setting&lt;/b&gt; too!</translation>
    </message>
    <message>
        <source>Möchten Sie diese Einstellung in Zukunft immer verwenden?</source>
        <translation>Do you want to use this setting from now on?</translation>
    </message>
    <message>
        <source>Zur Zeit ist die Windows &lt;b&gt;Problemlösung&lt;/b&gt; aktive.&lt;br&gt;Wollen Sie diese nun wieder &lt;b&gt;deaktivieren&lt;/b&gt;?</source>
        <translation>The Windows &lt;b&gt;workaround&lt;/b&gt; is active at the moment.&lt;br&gt;Do you want to &lt;b&gt;switch it off&lt;/b&gt; again?</translation>
    </message>
    <message>
        <source>Unter Windows gibt es gelegentlich Probleme mit dem Dateizugriff.&lt;br&gt;Wollen Sie die Windows &lt;b&gt;Problemlösung aktivieren&lt;/b&gt;?</source>
        <translation>Under Windows there are occasional problems with file access.&lt;br&gt;Do you want to &lt;b&gt;switch on&lt;/b&gt; the Windows &lt;b&gt;workaround&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Sie müssen das &lt;b&gt;Programm neu starten&lt;/b&gt;, damit die Änderung aktiv wird.</source>
        <translation>&lt;br&gt;&lt;br&gt;You have to &lt;b&gt;restart the program&lt;/b&gt; for the change to take effect.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Das Reglement kann nicht geöffnet werden!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wahrscheinlich: &lt;ul&gt;&lt;li&gt;ist Ihr Installation fehlerhaft!!&lt;/li&gt;&lt;li&gt;wird die ausgewählte Sprache nicht mehr unterstützt&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;&lt;b&gt;Wählen Sie unbedingt eine andere Sprache!&lt;/b&gt;</source>
        <translation>&lt;b&gt;The rule book cannot be opened!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Probably: &lt;ul&gt;&lt;li&gt;your installation is damaged!!&lt;/li&gt;&lt;li&gt;the selected language is no longer supported&lt;/li&gt;&lt;/ul&gt;&lt;br&gt;&lt;b&gt;Please choose another language!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=#FF0000&gt;Das Reglement ist wahrscheinlich nicht mehr gültig!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Bitte aktualisieren Sie die Software!&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=#FF0000&gt;The rule book is probably no longer valid!&lt;/font&gt;&lt;br&gt;&lt;br&gt;Please update the software!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Das Datum ihres Rechner ist wesentlich älter als das Reglement!&lt;br&gt;&lt;br&gt;Ist &lt;b&gt;heute&lt;/b&gt; wirklich der &lt;b&gt;&lt;font color=#FF0000&gt;%1&lt;/font&gt;&lt;/b&gt;?</source>
        <translation>The date of your computer is much older than the rule book!&lt;br&gt;&lt;br&gt;Is &lt;b&gt;today&lt;/b&gt; really &lt;b&gt;&lt;font color=#FF0000&gt;%1&lt;/font&gt;&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Programm Version</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>Bug-Reports bitte an</source>
        <translation>Please send bug reports to</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>&lt;b&gt;Bitte schliessen Sie die Fenster&lt;/b&gt; mit bearbeiteten Daten.</source>
        <translation>&lt;b&gt;Please close the windows&lt;/b&gt; with edited data.</translation>
    </message>
    <message>
        <source>Die Sicherung ist fehlgeschlagen!&lt;br&gt;&lt;br&gt;&lt;b&gt;</source>
        <translation>The backup has failed!&lt;br&gt;&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>Hinweis:&lt;p&gt;Sie verwenden die &lt;b&gt;alternative Datenbank&lt;/b&gt;&lt;br&gt;&apos;%1&apos;</source>
        <translation>Note:&lt;p&gt;You are using the &lt;b&gt;alternative database&lt;/b&gt;&lt;br&gt;&apos;%1&apos;</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; kann nicht angelegt werden!&lt;br&gt;&lt;br&gt;Folgende Ursachen sind möglich: &lt;ul&gt;&lt;li&gt; es existiert eine &lt;b&gt;fehlerhafte Datei&lt;/b&gt; &lt;/li&gt;&lt;li&gt; der Name enthält &lt;b&gt;Umlaute oder Sonderzeichen&lt;/b&gt; (z.B. Benutzername)&lt;/li&gt;&lt;li&gt; das &lt;b&gt;Verzeichnis&lt;/b&gt; ist &lt;b&gt;schreibgeschützt&lt;/b&gt;.&lt;/li&gt;&lt;/ul&gt;Korrigieren sie die Berechtigungen im Dateisystem, oder starten das Programm mit dem richtigen Benutzer.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; cannot be created!&lt;br&gt;&lt;br&gt;Possible causes: &lt;ul&gt;&lt;li&gt; there is a &lt;b&gt;damaged file&lt;/b&gt; &lt;/li&gt;&lt;li&gt; the name contains &lt;b&gt;umlauts or special characters&lt;/b&gt; (e.g. the user name)&lt;/li&gt;&lt;li&gt; the &lt;b&gt;folder&lt;/b&gt; is &lt;b&gt;write-protected&lt;/b&gt;.&lt;/li&gt;&lt;/ul&gt;Correct the permissions in the file system, or start the program as the right user.</translation>
    </message>
    <message>
        <source>Wechsel der Datenbank nicht möglich!&lt;p&gt;Schließen Sie alle offenen Dialoge und führen danach den Datenbankwechsel aus.</source>
        <translation>The database cannot be changed now!&lt;p&gt;Close all open dialogs and then change the database.</translation>
    </message>
    <message>
        <source>Die Datenbank ist &lt;b&gt;Passwort geschützt und kann nicht bearbeitet werden!&lt;/b&gt; Sie können lediglich die vorliegenden Daten ausdrucken!&lt;br&gt;&lt;br&gt;</source>
        <translation>The database is &lt;b&gt;password protected and cannot be edited!&lt;/b&gt; You can only print the data it holds!&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Die Datenbank ist &lt;b&gt;schreibgeschützt und kann nicht bearbeitet werden!&lt;/b&gt; Sie können lediglich die vorliegenden Daten ausdrucken!&lt;br&gt;&lt;br&gt;Um arbeiten zu können, müssen Sie der Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; Schreibrechte geben, oder das Programm mit dem richtigen Benutzer starten.</source>
        <translation>The database is &lt;b&gt;write-protected and cannot be edited!&lt;/b&gt; You can only print the data it holds!&lt;br&gt;&lt;br&gt;To work with it, give the file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; write permission, or start the program as the right user.</translation>
    </message>
    <message>
        <source>Die Datenbank &apos;&lt;b&gt;%1&lt;/b&gt;&apos; kann nicht verwendet werden.&lt;br&gt;&lt;br&gt;Die Datei wurde unter dem Namen &apos;&lt;b&gt;%2&lt;/b&gt;&apos; aufbewahrt und eine neue, leere Datenbank wird angelegt.</source>
        <translation>The database &apos;&lt;b&gt;%1&lt;/b&gt;&apos; cannot be used.&lt;br&gt;&lt;br&gt;The file has been kept under the name &apos;&lt;b&gt;%2&lt;/b&gt;&apos; and a new, empty database is created.</translation>
    </message>
    <message>
        <source>Datenbank öffnen</source>
        <translation>Open database</translation>
    </message>
    <message>
        <source>Datenbank (*.ldb)</source>
        <translation>Database (*.ldb)</translation>
    </message>
    <message>
        <source>Sie haben keine Datei ausgewählt.&lt;p&gt;Wollen Sie auf die &lt;b&gt;Standard Datenbank&lt;/b&gt; wechseln?</source>
        <translation>You have not chosen a file.&lt;p&gt;Do you want to change to the &lt;b&gt;standard database&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Die angegebenen Datei kann nicht verwendet werden!&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;</source>
        <translation>The given file cannot be used!&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Wie wollen Sie die Datenbank verwenden?&lt;ul&gt;&lt;li&gt;&lt;b&gt;Alternative Datenbank:&lt;/b&gt;&lt;br&gt;Die Datenbank wird anstelle der Standard Datenbank verwendet.&lt;br&gt;Die alternative Datenbank sollte sich &lt;b&gt;niemals auf einem Wechseldatenträger&lt;/b&gt; befinden!&lt;br&gt;&lt;/li&gt;&lt;li&gt;&lt;b&gt;Standard Datenbank:&lt;/b&gt;&lt;br&gt;Die Standard Datenbank wird ersetzt. Dabei werden &lt;b&gt;die derzeitigen Daten überschrieben!&lt;/b&gt;&lt;br&gt;(z.B. Einspielen Datensicherung oder Export)&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>How do you want to use the database?&lt;ul&gt;&lt;li&gt;&lt;b&gt;Alternative database:&lt;/b&gt;&lt;br&gt;The database is used in place of the standard database.&lt;br&gt;The alternative database should &lt;b&gt;never be on a removable medium&lt;/b&gt;!&lt;br&gt;&lt;/li&gt;&lt;li&gt;&lt;b&gt;Standard database:&lt;/b&gt;&lt;br&gt;The standard database is replaced. &lt;b&gt;The present data are overwritten!&lt;/b&gt;&lt;br&gt;(e.g. restoring a backup or an export)&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>alternativ</source>
        <translation>alternative</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Die Datei &apos;&lt;b&gt;%1&lt;/b&gt;&apos; konnte nicht nach &apos;&lt;b&gt;%2&lt;/b&gt;&apos; kopiert werden!&lt;br&gt;&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;</source>
        <translation>The file &apos;&lt;b&gt;%1&lt;/b&gt;&apos; could not be copied to &apos;&lt;b&gt;%2&lt;/b&gt;&apos;!&lt;br&gt;&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; existiert nicht.&lt;p&gt;&lt;b&gt;Soll sie neu angelegt und verwendet werden?&lt;/b&gt;</source>
        <translation>The file &apos;%1&apos; does not exist.&lt;p&gt;&lt;b&gt;Shall it be created and used?&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>Athlete</name>
    <message>
        <source>Das Datenfeld &lt;b&gt;Sportler&lt;/b&gt; wurde verallgemeinert und wird als &lt;b&gt;Personen&lt;/b&gt; auch für Kommissäre und Verantwortliche genutzt.&lt;p&gt;Alle bisher gespeicherten Personen werden jetzt als &lt;b&gt;Sportler&lt;/b&gt; gekennzeichnet.&lt;p&gt;Bitte ergänzen Sie selbständig die Kennzeichnung als Kommissär und/oder Verantworlicher.&lt;br&gt;Weitere Hinweise finden Sie in der Hilfe.</source>
        <translation>The data field &lt;b&gt;Athlete&lt;/b&gt; has been generalised and is now used as &lt;b&gt;Persons&lt;/b&gt; for commissaires and officials too.&lt;p&gt;All persons stored so far are now marked as &lt;b&gt;athletes&lt;/b&gt;.&lt;p&gt;Please add the marks for commissaires and/or officials yourself.&lt;br&gt;You will find more in the help.</translation>
    </message>
</context>
<context>
    <name>BufferedReply</name>
    <message>
        <source>Der Server antwortete auf %1 mit dem Status %2 „%3“.</source>
        <translation>The server answered %1 with status %2 “%3”.</translation>
    </message>
    <message>
        <source>Der Server antwortete auf %1 mit dem Status %2.</source>
        <translation>The server answered %1 with status %2.</translation>
    </message>
</context>
<context>
    <name>ConnectDialog</name>
    <message>
        <source>Wählen Sie bitte Fahrfläche und Kampfgericht aus.</source>
        <translation>Please choose the riding area and the jury.</translation>
    </message>
    <message>
        <source>Wählen Sie bitte eine eindeutige Kennziffer aus.</source>
        <translation>Please choose a unique ID number.</translation>
    </message>
    <message>
        <source>Wählen Sie bitte die Fahrfläche aus.</source>
        <translation>Please choose the riding area.</translation>
    </message>
    <message>
        <source>Kennziffer:</source>
        <translation>ID number:</translation>
    </message>
    <message>
        <source>Fahrfläche:</source>
        <translation>Riding area:</translation>
    </message>
    <message>
        <source>Kampfgericht:</source>
        <translation>Jury:</translation>
    </message>
    <message>
        <source>Betätigen Sie diesen Button damit der Schülermodus aktiv wird (der Button ist dann nicht mehr durchgestrichen).</source>
        <translation>Press this button to switch on trainee mode (the button is then no longer crossed out).</translation>
    </message>
    <message>
        <source>Kampfrichter Name</source>
        <translation>Judge name</translation>
    </message>
    <message>
        <source>Bitte geben Sie ihren Namen ein.</source>
        <translation>Please enter your name.</translation>
    </message>
</context>
<context>
    <name>DateiDialog</name>
    <message>
        <source>Wählen Sie bitte Format und Name der Datei aus.</source>
        <translation>Please choose the format and name of the file.</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>interactive</source>
        <translation>interactive</translation>
    </message>
    <message>
        <source>Auswahl der Importdatei</source>
        <translation>Choose the file to import</translation>
    </message>
    <message>
        <source>Auswahl der Exportdatei</source>
        <translation>Choose the file to export</translation>
    </message>
    <message>
        <source>keine Datei ausgewählt</source>
        <translation>no file selected</translation>
    </message>
    <message>
        <source>die angegebene Datei existiert nicht</source>
        <translation>the given file does not exist</translation>
    </message>
    <message>
        <source>die Datei ist nicht lesebar</source>
        <translation>the file is not readable</translation>
    </message>
    <message>
        <source>Die Datei &lt;b&gt;%1 kann nicht überschrieben werden&lt;/b&gt;!&lt;br&gt;&lt;br&gt;Entweder es fehlen die benötigten &lt;b&gt;Rechte&lt;/b&gt;, oder die Datei wird von einem &lt;b&gt;anderen Programm verwendet&lt;/b&gt;.</source>
        <translation>The file &lt;b&gt;%1 cannot be overwritten&lt;/b&gt;!&lt;br&gt;&lt;br&gt;Either the required &lt;b&gt;permissions&lt;/b&gt; are missing, or the file is &lt;b&gt;used by another program&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Der Dateiname wurde korrigiert: &lt;br&gt;%1 --&gt; &lt;br&gt;&lt;b&gt;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;Wollen Sie diesen Namen verwenden?</source>
        <translation>The file name has been corrected: &lt;br&gt;%1 --&gt; &lt;br&gt;&lt;b&gt;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;Do you want to use this name?</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Kuras (*.XML *.xml);;</source>
        <translation>Kuras (*.XML *.xml);;</translation>
    </message>
    <message>
        <source>Lumo/Fenko (*.xml *.XML);;</source>
        <translation>Lumo/Fenko (*.xml *.XML);;</translation>
    </message>
    <message>
        <source>Fenko compressed (*.xqz *.XQZ);;</source>
        <translation>Fenko compressed (*.xqz *.XQZ);;</translation>
    </message>
    <message>
        <source>Fenko  (*.xml *.XML *.xqz *.XQZ);;</source>
        <translation>Fenko  (*.xml *.XML *.xqz *.XQZ);;</translation>
    </message>
    <message>
        <source>PDF (*.pdf *.PDF);;</source>
        <translation>PDF (*.pdf *.PDF);;</translation>
    </message>
    <message>
        <source>CVS-Export (*.csv *.CSV);;</source>
        <translation>CSV export (*.csv *.CSV);;</translation>
    </message>
    <message>
        <source>Excel-Export (*.xls *.XLS);;</source>
        <translation>Excel export (*.xls *.XLS);;</translation>
    </message>
    <message>
        <source>Fenko/Quarn-Qt Datanbank (*.ldb *.LDB);;</source>
        <translation>Fenko/Quarn-Qt database (*.ldb *.LDB);;</translation>
    </message>
    <message>
        <source>HKG - CAHK (*.xls *.XLS *.xlsx *.XLSX);;</source>
        <translation>HKG - CAHK (*.xls *.XLS *.xlsx *.XLSX);;</translation>
    </message>
    <message>
        <source>Xml Meldung (*.XML *.xml);;</source>
        <translation>XML entry list (*.XML *.xml);;</translation>
    </message>
</context>
<context>
    <name>DisplaySettings</name>
    <message>
        <source>Neuigkeiten</source>
        <translation>What&apos;s new</translation>
    </message>
    <message>
        <source>&lt;html&gt;Diese Version beinhaltet folgende neue Darstellugsmöglichkeiten:&lt;ul&gt;&lt;li&gt;Uhr herunterzählend&lt;/li&gt;&lt;li&gt;Fortschrittsanzeige rechts&lt;/li&gt;&lt;li&gt;Punktedifferenz&lt;/li&gt;&lt;li&gt;grafische Rangliste&lt;/li&gt;&lt;/ul&gt;Bis auf die Uhr wurde alle neuen Darstellungen aktiviert</source>
        <translation>&lt;html&gt;This version has these new display options:&lt;ul&gt;&lt;li&gt;Clock counting down&lt;/li&gt;&lt;li&gt;Progress bar on the right&lt;/li&gt;&lt;li&gt;Points difference&lt;/li&gt;&lt;li&gt;Graphical ranking&lt;/li&gt;&lt;/ul&gt;All new displays except the clock have been switched on</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Suchtext:  </source>
        <translation>Search:  </translation>
    </message>
</context>
<context>
    <name>HttpAttempt</name>
    <message>
        <source>Die Datei %1 konnte nicht gespeichert werden.</source>
        <translation>The file %1 could not be saved.</translation>
    </message>
    <message>
        <source>Die Antwort von %1 ist größer als %2 kB und wurde abgebrochen.</source>
        <translation>The reply from %1 is larger than %2 kB and was cut off.</translation>
    </message>
    <message>
        <source>Die Antwort von %1 war nach %2 Sekunden nicht vollständig und wurde abgebrochen.</source>
        <translation>The reply from %1 was not complete after %2 seconds and was cut off.</translation>
    </message>
    <message>
        <source>Die Antwort von %1 ist mit „%2“ kodiert und wurde abgebrochen.</source>
        <translation>The reply from %1 is encoded with “%2” and was cut off.</translation>
    </message>
    <message>
        <source>Die Antwort von %1 stockte %2 Sekunden lang und wurde abgebrochen.</source>
        <translation>The reply from %1 stalled for %2 seconds and was cut off.</translation>
    </message>
</context>
<context>
    <name>HttpCompetitionReader</name>
    <message>
        <source>Es konnten nicht alle Daten von &lt;b&gt;%1&lt;/b&gt; gelesen werden.</source>
        <translation>Not all data could be read from &lt;b&gt;%1&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>nicht erneut informieren.</source>
        <translation>Do not tell me again.</translation>
    </message>
</context>
<context>
    <name>HttpCompetitionWidget</name>
    <message>
        <source>Wettbewerbe</source>
        <translation>Competitions</translation>
    </message>
</context>
<context>
    <name>HttpEngine</name>
    <message>
        <source>%1 existiert, kann aber nicht überschrieben werden!</source>
        <translation>%1 exists but cannot be overwritten!</translation>
    </message>
    <message>
        <source>%1 existiert, ist aber keine Datei!</source>
        <translation>%1 exists but is not a file!</translation>
    </message>
    <message>
        <source>Die Datei kann nicht heruntergeladen werden!</source>
        <translation>The file cannot be downloaded!</translation>
    </message>
    <message>
        <source>Nur http- und https-Adressen werden abgerufen: %1</source>
        <translation>Only http and https addresses are fetched: %1</translation>
    </message>
    <message>
        <source>Internetzugriff</source>
        <translation>Internet access</translation>
    </message>
    <message>
        <source>Bei &lt;b&gt;neueren Linuxversionen&lt;/b&gt; kann es bei der Initialisierung der Internetverbindung zum &lt;b&gt;Programmabsturz&lt;/b&gt; kommen.&lt;p&gt;Sollte es zum Programmabsturz kommen, wird der Internetzugriff automatisch deaktiviert.&lt;p&gt;Wollen Sie den &lt;b&gt;Internetzugriff&lt;/b&gt; erlauben?</source>
        <translation>On &lt;b&gt;newer Linux versions&lt;/b&gt; the program may &lt;b&gt;crash&lt;/b&gt; while the internet connection starts up.&lt;p&gt;If the program crashes, internet access is switched off automatically.&lt;p&gt;Do you want to allow &lt;b&gt;internet access&lt;/b&gt;?</translation>
    </message>
</context>
<context>
    <name>HttpSarnetReader</name>
    <message>
        <source>Die Antwort ist kein Kalender.</source>
        <translation>The reply is no calendar.</translation>
    </message>
    <message>
        <source>Der Kalender von &lt;b&gt;%1&lt;/b&gt; konnte nicht abgefragt werden:&lt;br&gt;%2</source>
        <translation>The calendar of &lt;b&gt;%1&lt;/b&gt; could not be queried:&lt;br&gt;%2</translation>
    </message>
</context>
<context>
    <name>IfManager</name>
    <message>
        <source>JA</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NEIN</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>Internet Verbindungsübersicht</source>
        <translation>Internet connection overview</translation>
    </message>
    <message>
        <source>Namensauflösung: </source>
        <translation>Name resolution: </translation>
    </message>
    <message>
        <source>Internet erreichbar: </source>
        <translation>Internet reachable: </translation>
    </message>
    <message>
        <source>voll funktionsfähig: </source>
        <translation>fully working: </translation>
    </message>
    <message>
        <source>Verbindungsdetails:</source>
        <translation>Connection details:</translation>
    </message>
    <message>
        <source>Es scheint, der Internetzugang ist durch &lt;b&gt;firewall und proxy&lt;/b&gt; geschützt.</source>
        <translation>It seems the internet access is protected by a &lt;b&gt;firewall and proxy&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Es scheint, der &lt;b&gt;Nameserver (DNS)&lt;/b&gt; ist nicht oder falsch konfiguriert.</source>
        <translation>It seems the &lt;b&gt;name server (DNS)&lt;/b&gt; is not configured or configured wrongly.</translation>
    </message>
    <message>
        <source>Die Verbindungstabelle wurde nicht gefunden!</source>
        <translation>The routing table was not found!</translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Es wurde kein &apos;default&apos; Eintrag gefunden!</source>
        <translation>No &apos;default&apos; entry was found!</translation>
    </message>
</context>
<context>
    <name>JsonSender</name>
    <message>
        <source>Bitte geben Sie die Verbindungsparameter
des Emplängers ein.</source>
        <translation>Please enter the connection parameters
of the receiver.</translation>
    </message>
    <message>
        <source>IP-adresse:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Die Parameter sind ungültig. &lt;br&gt;Der Sender wird nicht gestartet.</source>
        <translation>The parameters are invalid. &lt;br&gt;The sender is not started.</translation>
    </message>
</context>
<context>
    <name>LiveTicker</name>
    <message>
        <source>Ohne &lt;b&gt;Wettkampfname&lt;/b&gt; kann keine Verbindung zum Server aufgebaut werden.&lt;br&gt;Starten Sie den Liveticker neu und geben den Wettkampf ein.</source>
        <translation>Without a &lt;b&gt;competition name&lt;/b&gt; no connection to the server can be made.&lt;br&gt;Restart the live ticker and enter the competition.</translation>
    </message>
    <message>
        <source>Bitte geben Sie das Kennwort für den Wettkampf ein.</source>
        <translation>Please enter the password for the competition.</translation>
    </message>
    <message>
        <source>Ohne &lt;b&gt;Kennwort&lt;/b&gt; kann keine Verbindung zum Server aufgebaut werden.&lt;br&gt;Starten Sie den Liveticker neu und geben ein Kennwort ein.</source>
        <translation>Without a &lt;b&gt;password&lt;/b&gt; no connection to the server can be made.&lt;br&gt;Restart the live ticker and enter a password.</translation>
    </message>
    <message>
        <source>Der Wettkampf konnte &lt;b&gt;nicht beim Liveticker angemeldet&lt;/b&gt; werden.&lt;br&gt;&lt;br&gt;&lt;b&gt;Sie haben ein falsches Kennwort eingegeben&lt;/b&gt;&lt;br&gt;&lt;br&gt;Bitte starten Sie den Liveticker erneut und geben das richtige Kennwort ein.</source>
        <translation>The competition could &lt;b&gt;not be registered with the live ticker&lt;/b&gt;.&lt;br&gt;&lt;br&gt;&lt;b&gt;You have entered a wrong password&lt;/b&gt;&lt;br&gt;&lt;br&gt;Please restart the live ticker and enter the right password.</translation>
    </message>
    <message>
        <source>Fehlerwert=%1</source>
        <translation>Error value=%1</translation>
    </message>
    <message>
        <source>Der Liveticker hat &lt;b&gt;keine Wettkampf-ID&lt;/b&gt; zurückgegeben.</source>
        <translation>The live ticker has returned &lt;b&gt;no competition ID&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Es ist ein &lt;b&gt;Verbindungsfehler zum Liveticker&lt;/b&gt; aufgetreten:</source>
        <translation>A &lt;b&gt;connection error to the live ticker&lt;/b&gt; has occurred:</translation>
    </message>
    <message>
        <source>Der liveticker wurde angehalten! &lt;br&gt;Bitte prüfen Sie die Internetverbindung und starten den Liveticker erneut.</source>
        <translation>The live ticker has been stopped! &lt;br&gt;Please check the internet connection and restart the live ticker.</translation>
    </message>
    <message>
        <source>Sie haben den Wettkampf &lt;b&gt;erfolgreich beim Liveticker angemeldet&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Der Wettkampf kann direkt unter &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt; verfolgt werden.&lt;br&gt;&lt;br&gt;Die Übersicht aller Wettkämpfe ist unter &lt;a href=&quot;%2&quot;&gt;%2&lt;/a&gt; verfügbar</source>
        <translation>You have &lt;b&gt;registered the competition with the live ticker&lt;/b&gt;.&lt;br&gt;&lt;br&gt;The competition can be followed directly at &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;.&lt;br&gt;&lt;br&gt;The overview of all competitions is at &lt;a href=&quot;%2&quot;&gt;%2&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Sollen evtl. auftretende Verbingungsfehler auch hier auf dem Punktblick signalisiert werden?</source>
        <translation>Should connection errors, if any, be shown here on this Punktblick too?</translation>
    </message>
</context>
<context>
    <name>LumoBaseText</name>
    <message>
        <source>Duplizieren</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Reglement</source>
        <translation>Rule book</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Prüfen</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Tauschen</source>
        <translation>Swap</translation>
    </message>
    <message>
        <source>DE</source>
        <translation>GB</translation>
    </message>
</context>
<context>
    <name>LumoDB</name>
    <message>
        <source>Keine Datenbank geöffnet.</source>
        <translation>No database open.</translation>
    </message>
    <message>
        <source>Die Datenbank ist Zugriffgeschützt.</source>
        <translation>The database is access-protected.</translation>
    </message>
    <message>
        <source>Die Datenbank ist lesegeschützt.</source>
        <translation>The database is read-protected.</translation>
    </message>
    <message>
        <source>Die Datenbank ist schreibgeschützt.</source>
        <translation>The database is write-protected.</translation>
    </message>
    <message>
        <source>Das Layout konnte nicht gelesen werden.</source>
        <translation>The layout could not be read.</translation>
    </message>
    <message>
        <source>Die Ergebnisse konnten nicht gelesen werden.</source>
        <translation>The results could not be read.</translation>
    </message>
    <message>
        <source>Dies ist keine Datenbank vom erforderlichen Typ!</source>
        <translation>This is not a database of the required type!</translation>
    </message>
    <message>
        <source>Der angegebene Index ist ungültig (&lt;=0).</source>
        <translation>The given index is invalid (&lt;=0).</translation>
    </message>
    <message>
        <source>Dieses Passwort kann nicht verschlüsselt werden.</source>
        <translation>This password cannot be encrypted.</translation>
    </message>
    <message>
        <source>Die Datenbank ist beschädigt: %1</source>
        <translation>The database is damaged: %1</translation>
    </message>
</context>
<context>
    <name>LumoDBList</name>
    <message>
        <source>Die %1 &lt;b&gt;%2&lt;/b&gt; und &lt;b&gt;%3&lt;/b&gt; sind sehr ähnlich.&lt;p&gt;Handelt es sich um den gleichen %1 ?</source>
        <translation>The %1 &lt;b&gt;%2&lt;/b&gt; and &lt;b&gt;%3&lt;/b&gt; are very similar.&lt;p&gt;Are they the same %1?</translation>
    </message>
</context>
<context>
    <name>LumoDBSelector</name>
    <message>
        <source>ermöglicht die Bearbeitung des ausgewählten Eintrags</source>
        <translation>lets you edit the selected entry</translation>
    </message>
    <message>
        <source>speichert den ausgewählten Eintrag in der Datenbank</source>
        <translation>saves the selected entry in the database</translation>
    </message>
    <message>
        <source>löscht den ausgewählten Eintrag aus der Datenbank</source>
        <translation>deletes the selected entry from the database</translation>
    </message>
    <message>
        <source>Sortierung auf-/absteigend</source>
        <translation>Sort ascending/descending</translation>
    </message>
    <message>
        <source>Ein leerer Eintrag kann nicht gespeichert werden!</source>
        <translation>An empty entry cannot be saved!</translation>
    </message>
    <message>
        <source>Der Eintrag ist unbekannt!</source>
        <translation>The entry is unknown!</translation>
    </message>
    <message>
        <source>&lt;html&gt;Sie haben den Eintrag&lt;br&gt;&lt;b&gt;%1&lt;/b&gt; geändert in &lt;b&gt;%2&lt;/b&gt;.</source>
        <translation>&lt;html&gt;You have changed the entry&lt;br&gt;&lt;b&gt;%1&lt;/b&gt; to &lt;b&gt;%2&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Was wollen Sie tun?</source>
        <translation>What do you want to do?</translation>
    </message>
    <message>
        <source>überschreiben</source>
        <translation>overwrite</translation>
    </message>
    <message>
        <source>neu anlegen</source>
        <translation>create new</translation>
    </message>
    <message>
        <source>Der Eintrag befindet sich noch nicht in der Datenbank</source>
        <translation>The entry is not in the database yet</translation>
    </message>
</context>
<context>
    <name>LumoProcessConfig</name>
    <message>
        <source>Geben Sie hier die Daten des zu startenden Programms ein.</source>
        <translation>Enter the details of the program to start here.</translation>
    </message>
    <message>
        <source>Progam:</source>
        <translation>Program:</translation>
    </message>
    <message>
        <source>Parameter:</source>
        <translation>Parameters:</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Benutzen</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>Quarn Qt - PocessSetup</source>
        <translation>Quarn Qt - Program setup</translation>
    </message>
    <message>
        <source>Auswahl der Daten</source>
        <translation>Choose the data</translation>
    </message>
    <message>
        <source>direkte Auswahl des Programms</source>
        <translation>Choose the program directly</translation>
    </message>
    <message>
        <source>konnte das Program: &lt;b&gt;&apos;%1&apos;&lt;/b&gt; nicht starten!</source>
        <translation>could not start the program: &lt;b&gt;&apos;%1&apos;&lt;/b&gt;!</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Wurde das Program jetzt erfolgreich beendet?</source>
        <translation>Has the program now closed properly?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Beenden Sie das Program bitte manuell!&lt;/b&gt;</source>
        <translation>&lt;b&gt;Please close the program by hand!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Das Program: &lt;b&gt;&apos;%1&apos;&lt;/b&gt; hat sich unerwartet beendet!&lt;br&gt;</source>
        <translation>The program: &lt;b&gt;&apos;%1&apos;&lt;/b&gt; has quit unexpectedly!&lt;br&gt;</translation>
    </message>
    <message>
        <source>Meldungen:</source>
        <translation>Messages:</translation>
    </message>
    <message>
        <source>Fehlermeldungen:</source>
        <translation>Error messages:</translation>
    </message>
    <message>
        <source>Sie es nicht getestet haben</source>
        <translation>you have not tested it</translation>
    </message>
    <message>
        <source>der Test nicht erfolgreich war</source>
        <translation>the test failed</translation>
    </message>
    <message>
        <source>Sie Parameter ge&amp;auml;ndert haben</source>
        <translation>you have changed parameters</translation>
    </message>
    <message>
        <source>Wollen Sie das Program wirklich in der Pause starten, obwohl &lt;b&gt;</source>
        <translation>Do you really want to start the program in the break although &lt;b&gt;</translation>
    </message>
</context>
<context>
    <name>MeldeListeDB</name>
    <message>
        <source>Das Team kann nicht gelöscht werden, weil ihm noch Wertungsbogen zugeordnet sind!</source>
        <translation>The team cannot be deleted because judging sheets are still assigned to it!</translation>
    </message>
    <message>
        <source>Dem Verein sind noch Wertungsbogen zugeordnet!</source>
        <translation>Judging sheets are still assigned to the club!</translation>
    </message>
    <message>
        <source>Der Sportler ist noch in Wertungsbögen enthalten!</source>
        <translation>The athlete is still on judging sheets!</translation>
    </message>
    <message>
        <source>Der Sportler ist noch in Teams enthalten!</source>
        <translation>The athlete is still in teams!</translation>
    </message>
    <message>
        <source>Die alte Mannschaftstabelle konnte nicht umgewandelt werden und bleibt unverändert in der Datei.</source>
        <translation>The old team table could not be converted and stays unchanged in the file.</translation>
    </message>
    <message>
        <source>Die alte Mannschaftstabelle wurde umgewandelt. Eine Mannschaft hat höchstens sechs Stammsportler; die weiteren Sportler sind jetzt Ersatzsportler:</source>
        <translation>The old team table was converted. A team has at most six regular riders; the further riders are now substitutes:</translation>
    </message>
</context>
<context>
    <name>NetStore</name>
    <message>
        <source>Ergebnis mit Faktoren</source>
        <translation>Result with factors</translation>
    </message>
</context>
<context>
    <name>Punktblick</name>
    <message>
        <source>Fläche</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Kunstrad- / Einradsport</source>
        <translation>Artistic cycling / unicycling</translation>
    </message>
    <message>
        <source>Netzwerk Version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;Dieses Programm ist das &lt;b&gt;Informations-Modul&lt;/b&gt; für die offene elektronische Wertung im Kunstradsport.</source>
        <translation>Network version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;This program is the &lt;b&gt;information module&lt;/b&gt; for the open electronic scoring in artistic cycling.</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Fahrfläche</source>
        <translation>Riding area</translation>
    </message>
    <message>
        <source>Ergebnisliste</source>
        <translation>Result list</translation>
    </message>
    <message>
        <source>alle Flächen</source>
        <translation>All areas</translation>
    </message>
    <message>
        <source>nur gewerted</source>
        <translation>Judged only</translation>
    </message>
    <message>
        <source>Schriftfarbe Ampel grün</source>
        <translation>Text colour, green traffic light</translation>
    </message>
    <message>
        <source>Schriftfarbe Ampel rot</source>
        <translation>Text colour, red traffic light</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>ohne</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Nation</source>
        <translation>Nation</translation>
    </message>
    <message>
        <source>Verband</source>
        <translation>Federation</translation>
    </message>
    <message>
        <source>Verein</source>
        <translation>Club</translation>
    </message>
    <message>
        <source>Uhr absteigend</source>
        <translation>Clock counting down</translation>
    </message>
    <message>
        <source>Wertung</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>aufsteigende Wertung</source>
        <translation>Score counting up</translation>
    </message>
    <message>
        <source>mit Faktoren</source>
        <translation>With factors</translation>
    </message>
    <message>
        <source>mit Differenz</source>
        <translation>With difference</translation>
    </message>
    <message>
        <source>Fortschrittsanzeige</source>
        <translation>Progress bar</translation>
    </message>
    <message>
        <source>grafische Rangliste</source>
        <translation>Graphical ranking</translation>
    </message>
    <message>
        <source>Liveticker</source>
        <translation>Live ticker</translation>
    </message>
    <message>
        <source>Internet prüfen</source>
        <translation>Check internet</translation>
    </message>
    <message>
        <source>JSON fur Livestream</source>
        <translation>JSON for live stream</translation>
    </message>
    <message>
        <source>über Punktblick</source>
        <translation>About Punktblick</translation>
    </message>
    <message>
        <source>Mitteilung</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Zur Zeit stehen noch keine Daten zur Verfügung</source>
        <translation>No data available yet</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>About Qt</translation>
    </message>
</context>
<context>
    <name>QNetworkReply</name>
    <message>
        <source>Internetzugriff ausgeschaltet!&lt;br&gt; siehe Menü - Einstellungen - Internetzugriff </source>
        <translation>Internet access switched off!&lt;br&gt; see menu - Settings - Internet access </translation>
    </message>
</context>
<context>
    <name>QuarnClock</name>
    <message>
        <source>Umschalten Uhr hoch-/herunter zählen</source>
        <translation>Switch the clock between counting up and down</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Resume</translation>
    </message>
</context>
<context>
    <name>QuarnClockConfig</name>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Set + Start</source>
        <translation>Set + Start</translation>
    </message>
    <message>
        <source>Minutenton</source>
        <translation>Every minute</translation>
    </message>
</context>
<context>
    <name>QuarnNetIo</name>
    <message>
        <source>Netzwerkverbindung verfügbar</source>
        <translation>Network connection available</translation>
    </message>
    <message>
        <source>Wahrscheinlich ist die Netzwerkverbindung unterbrochen</source>
        <translation>The network connection is probably interrupted</translation>
    </message>
    <message>
        <source>&lt;b&gt;duplicated Application&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das gleiche Programm läuft auch auf dem Rechner Namens &apos;&lt;b&gt;%1&lt;/b&gt;&apos;!</source>
        <translation>&lt;b&gt;duplicated Application&lt;/b&gt;&lt;br&gt;&lt;br&gt;The same program also runs on the computer named &apos;&lt;b&gt;%1&lt;/b&gt;&apos;!</translation>
    </message>
    <message>
        <source>Keine Daten über das externe Netzwerk!&lt;br&gt; Entweder ist ein &lt;b&gt;FIREWALL AKTIV&lt;/b&gt; oder die &lt;b&gt;Netzwerkverbindung ist unterbrochen&lt;/b&gt;! &lt;br&gt;&lt;br&gt;Bitte deaktivieren sie den Firewall bzw. prüfen das Netzwerk!&lt;br&gt;&lt;br&gt;Die Netzwerkverbindung wird jetzt neu initialisiert...&lt;br&gt;&lt;b&gt;Sollte das Problem bestehen bleiben, starten Sie dieses Program neu!&lt;/b&gt;</source>
        <translation>No data over the external network!&lt;br&gt; Either a &lt;b&gt;FIREWALL IS ACTIVE&lt;/b&gt; or the &lt;b&gt;network connection is interrupted&lt;/b&gt;! &lt;br&gt;&lt;br&gt;Please switch off the firewall or check the network!&lt;br&gt;&lt;br&gt;The network connection is being initialised again...&lt;br&gt;&lt;b&gt;If the problem persists, restart this program!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Versions Konflikt!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Folgende Rechner verwenden eine andere, inkompatible Softwareversion:&lt;br&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Version conflict!&lt;/b&gt;&lt;br&gt;&lt;br&gt;The following computers use another, incompatible software version:&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Es scheint Probleme mit dem Netzwerk zu geben.&lt;br&gt;&lt;b&gt;Die Empfangsqueue ist permanent voll!&lt;/b&gt;</source>
        <translation>There seem to be problems with the network.&lt;br&gt;&lt;b&gt;The receive queue is permanently full!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Es scheint Probleme mit dem Netzwerk zu geben.&lt;br&gt;&lt;b&gt;Die Sendequeue ist permanent voll!&lt;/b&gt;</source>
        <translation>There seem to be problems with the network.&lt;br&gt;&lt;b&gt;The send queue is permanently full!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Netzwerk Bugfix</source>
        <translation>Network bug fix</translation>
    </message>
    <message>
        <source>Unter &lt;b&gt;Windows 10 und neuer&lt;/b&gt; gibt es Probleme mit einigen &lt;b&gt;WLAN Karten&lt;/b&gt;. Dabei kommt es nach ca. 4-5 Minuten zur Verbindungsunterbrechung.&lt;p&gt;Verwenden Sie diese Möglichkeit nur, wenn das genannte Problem auftritt. Es kommt sonst zu unnötiger Netzwerkbelastung!&lt;p&gt;Sollte nicht &lt;b&gt;innerhalb der nächsten Minute&lt;/b&gt; die Verbindung wieder hergestellt sein, liegt wahrscheinlich ein anderes Problem vor.</source>
        <translation>Under &lt;b&gt;Windows 10 and newer&lt;/b&gt; some &lt;b&gt;WLAN cards&lt;/b&gt; have problems: the connection drops after about 4-5 minutes.&lt;p&gt;Use this option only when that problem occurs. Otherwise it causes needless network load!&lt;p&gt;If the connection is not back &lt;b&gt;within the next minute&lt;/b&gt;, there is probably another problem.</translation>
    </message>
    <message>
        <source>Netzwerk rücksetzen</source>
        <translation>Reset network</translation>
    </message>
    <message>
        <source>Wollen Sie die Netzwerkverbidung wirklich neu initialisieren?</source>
        <translation>Do you really want to initialise the network connection again?</translation>
    </message>
</context>
<context>
    <name>Rangliste</name>
    <message>
        <source>Starter #%1 auf dieser Fl&amp;auml;che.</source>
        <translation>Competitor #%1 in this area.</translation>
    </message>
    <message>
        <source>&lt;html&gt;Fl&amp;auml;che 1&lt;/html&gt;</source>
        <translation>&lt;html&gt;Area 1&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>RelaisCard</name>
    <message>
        <source>keine serielle Schnittstelle gefunden</source>
        <translation>no serial port found</translation>
    </message>
    <message>
        <source>unable to open device &apos;%1&apos;, %2</source>
        <translation>unable to open device &apos;%1&apos;, %2</translation>
    </message>
    <message>
        <source>%1 cards found on &apos;%2&apos;</source>
        <translation>%1 cards found on &apos;%2&apos;</translation>
    </message>
    <message>
        <source>no realiscard found at &apos;%1&apos;</source>
        <translation>no relay card found at &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>SpaeherMainWindow</name>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
</context>
<context>
    <name>SpaeherWindow</name>
    <message>
        <source>Netzwerk Version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;Dieses Programm ermöglicht die Überwachung der Quarn Netzwerkkommunikation.</source>
        <translation>Network version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;This program monitors the Quarn network communication.</translation>
    </message>
</context>
<context>
    <name>StartErgebnisList</name>
    <message>
        <source>Platz</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Diszi</source>
        <translation>Disc.</translation>
    </message>
    <message>
        <source>Prüfs.</source>
        <translation>Chksum</translation>
    </message>
    <message>
        <source>Aufg.</source>
        <translation>Subm.</translation>
    </message>
    <message>
        <source>Bestl.</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>x Multi</source>
        <translation>x Multi</translation>
    </message>
    <message>
        <source>Ausgef.</source>
        <translation>Ridden</translation>
    </message>
    <message>
        <source>Beginn:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>day</translation>
    </message>
    <message>
        <source>Quali: %1</source>
        <translation>Qual.: %1</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Abandoned</translation>
    </message>
    <message>
        <source>Attest</source>
        <translation>Med. cert.</translation>
    </message>
    <message>
        <source>Fehlt</source>
        <translation>Absent</translation>
    </message>
    <message>
        <source>nächster Tag</source>
        <translation>next day</translation>
    </message>
    <message>
        <source>Pause: %1 min</source>
        <translation>Break: %1 min</translation>
    </message>
    <message>
        <source>Pause: %1:%2 h</source>
        <translation>Break: %1:%2 h</translation>
    </message>
    <message>
        <source>Jury</source>
        <translation>Jury</translation>
    </message>
</context>
<context>
    <name>Teams</name>
    <message>
        <source>Stammsportler sind fehlerhaft</source>
        <translation>Regular athletes are faulty</translation>
    </message>
    <message>
        <source>Ersatzsportler sind fehlerhaft</source>
        <translation>Substitutes are faulty</translation>
    </message>
    <message>
        <source>mehrfach enthalten</source>
        <translation>listed more than once</translation>
    </message>
    <message>
        <source>Das Team MUSS einen Namen haben</source>
        <translation>The team MUST have a name</translation>
    </message>
    <message>
        <source>Keine/ungültige Disziplin</source>
        <translation>No/invalid discipline</translation>
    </message>
    <message>
        <source>kein/falscher Jahrgang (Alter=%1)</source>
        <translation>no/wrong year of birth (age=%1)</translation>
    </message>
    <message>
        <source>no Reglement-Database</source>
        <translation>no rule book database</translation>
    </message>
    <message>
        <source>Ersatz</source>
        <translation>Substitute</translation>
    </message>
    <message>
        <source>Keine gemeinsame Altersklasse</source>
        <translation>No common age class</translation>
    </message>
    <message>
        <source>nicht alle Kombinationen/Altersklassen mit Ersatzsportler möglich</source>
        <translation>not all combinations/age classes possible with substitutes</translation>
    </message>
    <message>
        <source>Das Team hat %1 Stammsportler, gespeichert werden höchstens %2.</source>
        <translation>The team has %1 regular athletes; at most %2 are stored.</translation>
    </message>
    <message>
        <source>Das Team hat %1 Ersatzsportler, gespeichert werden höchstens %2.</source>
        <translation>The team has %1 substitutes; at most %2 are stored.</translation>
    </message>
    <message>
        <source>Sportler Nummer %1 nicht in der Datenbank!</source>
        <translation>Athlete number %1 not in the database!</translation>
    </message>
</context>
<context>
    <name>UciLicence</name>
    <message>
        <source>Für den Sportler &lt;b&gt;%1&lt;/b&gt; ist nicht die &lt;b&gt;11-stellige UCI-ID&lt;/b&gt; als Lizenz hinterlegt!&lt;br&gt;&lt;br&gt;Bitte korrigieren Sie dies!</source>
        <translation>The athlete &lt;b&gt;%1&lt;/b&gt; has no &lt;b&gt;11-digit UCI ID&lt;/b&gt; stored as licence!&lt;br&gt;&lt;br&gt;Please correct this!</translation>
    </message>
</context>
<context>
    <name>Uebungsuhr</name>
    <message>
        <source>Trainingsfläche</source>
        <translation>Training area</translation>
    </message>
</context>
<context>
    <name>UebungsuhrWidget</name>
    <message>
        <source>Training</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>KEIN Training</source>
        <translation>NO training</translation>
    </message>
    <message>
        <source>FREI</source>
        <translation>FREE</translation>
    </message>
</context>
<context>
    <name>WertungListeDB</name>
    <message>
        <source>Nichts gelöscht: der Eintrag ist nicht vorhanden.</source>
        <translation>Nothing deleted: the entry does not exist.</translation>
    </message>
    <message>
        <source>Der Wettkampf kann nicht gelöscht werden, weil Wertungen zugeordnet sind!</source>
        <translation>The competition cannot be deleted because scores are assigned to it!</translation>
    </message>
    <message>
        <source>Der Wettbewerk kann nicht gelöscht werden, weil Wertungen zugeordnet sind!</source>
        <translation>The contest cannot be deleted because scores are assigned to it!</translation>
    </message>
    <message>
        <source>Der Sportler kann nicht gelöscht werden, weil Starter zugeordnet sind!</source>
        <translation>The athlete cannot be deleted because competitors are assigned to them!</translation>
    </message>
    <message>
        <source>Der Starter kann nicht gelöscht werden, weil Wertungen zugeordnet sind!</source>
        <translation>The competitor cannot be deleted because scores are assigned to them!</translation>
    </message>
    <message>
        <source>Der Starter kann nicht geändert werden, weil Wertungen zugeordnet sind!</source>
        <translation>The competitor cannot be changed because scores are assigned to them!</translation>
    </message>
</context>
<context>
    <name>WertungViewer</name>
    <message>
        <source>Fläche %1</source>
        <translation>Area %1</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Break</translation>
    </message>
    <message>
        <source>Es liegen z.Z. &lt;b&gt;noch keine Faktoren&lt;/b&gt; vor!&lt;br&gt;&lt;br&gt;Bitte stellen Sie sicher, das diese noch vom Buero gesendet werden!&lt;br&gt;Sonst wird der &lt;b&gt;Faktor 1.00&lt;/b&gt; verwendet.</source>
        <translation>There are &lt;b&gt;no factors yet&lt;/b&gt;!&lt;br&gt;&lt;br&gt;Please make sure that the office still sends them!&lt;br&gt;Otherwise the &lt;b&gt;factor 1.00&lt;/b&gt; is used.</translation>
    </message>
    <message>
        <source>Platz</source>
        <translation>place</translation>
    </message>
    <message>
        <source>ordinal:de</source>
        <extracomment>How place numbers are written: &quot;ordinal:en&quot; gives 1st, 2nd, 3rd, 4th place; anything else 1., 2., 3. Platz.</extracomment>
        <translation>ordinal:en</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Bei folgenden Startern &lt;b&gt;fehlt die Angabe&lt;/b&gt; für &lt;b&gt;</source>
        <translation>The following competitors &lt;b&gt;have no entry&lt;/b&gt; for &lt;b&gt;</translation>
    </message>
    <message>
        <source>Dies betrifft &lt;b&gt;insgesamt %d starter&lt;/b&gt;!</source>
        <translation>This concerns &lt;b&gt;%d competitors in all&lt;/b&gt;!</translation>
    </message>
    <message>
        <source>&lt;br&gt;Dies betrifft &lt;b&gt;insgesamt %1 starter&lt;/b&gt;!</source>
        <translation>&lt;br&gt;This concerns &lt;b&gt;%1 competitors in all&lt;/b&gt;!</translation>
    </message>
    <message>
        <source>Im Verzeichnis &lt;b&gt;&apos;%1&apos; &lt;/b&gt;fehlen folgende Dateien: &lt;br&gt;</source>
        <translation>The folder &lt;b&gt;&apos;%1&apos; &lt;/b&gt;lacks these files: &lt;br&gt;</translation>
    </message>
    <message>
        <source>Im Verzeichnis &lt;b&gt;&apos;%1&apos; &lt;/b&gt;können folgende Dateien nicht gelesen werden: &lt;br&gt;</source>
        <translation>In the folder &lt;b&gt;&apos;%1&apos; &lt;/b&gt;these files cannot be read: &lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;b&gt;Es können bei insgesamt %1 von %2 Startern keine Logos dargestellt werden!&lt;/b&gt;&lt;/html&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;b&gt;No logos can be shown for %1 of %2 competitors in all!&lt;/b&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>Wertungsbogen</name>
    <message>
        <source>Wertungsbogen</source>
        <translation>Judging sheet</translation>
    </message>
    <message>
        <source>Trainingsbogen</source>
        <translation>Training sheet</translation>
    </message>
    <message>
        <source>Wertungsblatt</source>
        <translation>Score sheet</translation>
    </message>
    <message>
        <source>für Kunstradsport-Wettbewerbe</source>
        <translation>for artistic cycling competitions</translation>
    </message>
    <message>
        <source>UCI-ID</source>
        <translation>UCI ID</translation>
    </message>
    <message>
        <source>Wettbewerber</source>
        <translation>Competitor</translation>
    </message>
    <message>
        <source>Pers. Bestl:</source>
        <translation>Pers. best:</translation>
    </message>
    <message>
        <source>Pkt.</source>
        <translation>Pts.</translation>
    </message>
    <message>
        <source>am:</source>
        <translation>on:</translation>
    </message>
    <message>
        <source>in</source>
        <translation>in</translation>
    </message>
    <message>
        <source>Verband:</source>
        <translation>Federation:</translation>
    </message>
    <message>
        <source>Verein:</source>
        <translation>Club:</translation>
    </message>
    <message>
        <source>Wettbewerb:</source>
        <translation>Competition:</translation>
    </message>
    <message>
        <source>Datum/Ort:</source>
        <translation>Date/Place:</translation>
    </message>
    <message>
        <source>Veranstalter:</source>
        <translation>Organiser:</translation>
    </message>
    <message>
        <source>Disziplin:</source>
        <translation>Discipline:</translation>
    </message>
    <message>
        <source>Startnummer</source>
        <translation>Start number</translation>
    </message>
    <message>
        <source>Lfd.
Nr.</source>
        <translation>Seq.
No.</translation>
    </message>
    <message>
        <source>Übungs
Nr.</source>
        <translation>Exercise
No.</translation>
    </message>
    <message>
        <source>Übungstext</source>
        <translation>Exercise</translation>
    </message>
    <message>
        <source>Punkt-
Wert</source>
        <translation>Point
value</translation>
    </message>
    <message>
        <source>Takt-
Punkte</source>
        <translation>Tactical
points</translation>
    </message>
    <message>
        <source>Schwierigkeit</source>
        <translation>Difficulty</translation>
    </message>
    <message>
        <source>Ausführung
Zeichen</source>
        <translation>Execution
marks</translation>
    </message>
    <message>
        <source>Ausführung</source>
        <translation>Execution</translation>
    </message>
    <message>
        <source>Wertungsbogen geprüft von:</source>
        <translation>Judging sheet checked by:</translation>
    </message>
    <message>
        <source>Unterschrift</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Ansager:</source>
        <translation>Announcer:</translation>
    </message>
    <message>
        <source>Schreiber:</source>
        <translation>Scorer:</translation>
    </message>
    <message>
        <source>Chief:</source>
        <translation>Chief:</translation>
    </message>
    <message>
        <source>SCHWIERIGKEITS-PUNKTE:</source>
        <translation>DIFFICULTY POINTS:</translation>
    </message>
    <message>
        <source>+ Taktische Punkte:</source>
        <translation>+ Tactical points:</translation>
    </message>
    <message>
        <source>GESAMTPUNKTE:</source>
        <translation>TOTAL POINTS:</translation>
    </message>
    <message>
        <source>ERGEBNIS:</source>
        <translation>RESULT:</translation>
    </message>
    <message>
        <source>+ Ergebnis Jury 2</source>
        <translation>+ Result jury 2</translation>
    </message>
    <message>
        <source>+ Ergebnis Jury 3</source>
        <translation>+ Result jury 3</translation>
    </message>
    <message>
        <source>Jury 1 + 2 (+ 3)</source>
        <translation>Jury 1 + 2 (+ 3)</translation>
    </message>
    <message>
        <source>Abzug Ausführung:</source>
        <translation>Execution deduction:</translation>
    </message>
    <message>
        <source>Abzug Schwierigkeit:</source>
        <translation>Difficulty deduction:</translation>
    </message>
    <message>
        <source>ausgefahren:</source>
        <translation>Ridden:</translation>
    </message>
    <message>
        <source>Gesamtabzug:</source>
        <translation>Total deduction:</translation>
    </message>
    <message>
        <source>: 2 oder 3 =</source>
        <translation>: 2 or 3 =</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>aufgestellt:</source>
        <translation>Submitted:</translation>
    </message>
    <message>
        <source>WB Name:</source>
        <translation>Sheet name:</translation>
    </message>
    <message>
        <source>Prüfsumme:</source>
        <translation>Checksum:</translation>
    </message>
    <message>
        <source>Sportler Nummer %1 nicht in der Datenbank!</source>
        <translation>Athlete number %1 not in the database!</translation>
    </message>
    <message>
        <source>mehrfach enthalten</source>
        <translation>listed more than once</translation>
    </message>
    <message>
        <source>hat falsches Geschlecht</source>
        <translation>has the wrong gender</translation>
    </message>
    <message>
        <source>ist von anderem Verein</source>
        <translation>is from another club</translation>
    </message>
    <message>
        <source>zu wenig Sportler</source>
        <translation>too few athletes</translation>
    </message>
    <message>
        <source>zu viele Sportler</source>
        <translation>too many athletes</translation>
    </message>
    <message>
        <source>kein/falscher Jahrgang (Alter=%1)</source>
        <translation>no/wrong year of birth (age=%1)</translation>
    </message>
    <message>
        <source>Keine gemeinsame Altersklasse</source>
        <translation>No common age class</translation>
    </message>
    <message>
        <source>Altersklasse korrigiert auf &apos;%1&apos;</source>
        <translation>Age class corrected to &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Übung %1 bis %2 nicht definiert</source>
        <translation>Exercises %1 to %2 not defined</translation>
    </message>
    <message>
        <source>Übung &apos;%1&apos; von anderer Disziplin</source>
        <translation>Exercise &apos;%1&apos; from another discipline</translation>
    </message>
    <message>
        <source>Übung %1 auf zwei Rädern &apos;%2&apos; nach Übung auf einem Rad.</source>
        <translation>Exercise %1 on two wheels &apos;%2&apos; after an exercise on one wheel.</translation>
    </message>
    <message>
        <source>Übung %1 auf einem Rad &apos;%2&apos; nach Übung auf zwei Rädern.</source>
        <translation>Exercise %1 on one wheel &apos;%2&apos; after an exercise on two wheels.</translation>
    </message>
    <message>
        <source>Übung %1 auf einem Rad &apos;%2&apos; vor Übung auf zwei Rädern.</source>
        <translation>Exercise %1 on one wheel &apos;%2&apos; before an exercise on two wheels.</translation>
    </message>
    <message>
        <source>Übungsgruppe &apos;%1&apos; mehrfach enthalten (%2 + %3)</source>
        <translation>Exercise group &apos;%1&apos; listed more than once (%2 + %3)</translation>
    </message>
    <message>
        <source>Übung %1 nach der Schlußübung!</source>
        <translation>Exercise %1 after the final exercise!</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Übungen definiert</source>
        <translation>more than the allowed %1 exercises defined</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Übungen auf einem Rad</source>
        <translation>more than the allowed %1 exercises on one wheel</translation>
    </message>
    <message>
        <source>weniger als die erforderlichen %1 Übungen auf einem Rad</source>
        <translation>fewer than the required %1 exercises on one wheel</translation>
    </message>
    <message>
        <source>keine Übung auf zwei Rädern</source>
        <translation>no exercise on two wheels</translation>
    </message>
    <message>
        <source>Nr %1: Übung &apos;%2&apos; nicht im Reglement</source>
        <translation>No. %1: exercise &apos;%2&apos; not in the rule book</translation>
    </message>
    <message>
        <source>Übung %1 &apos;%2&apos; --- keine/falsche Folgeübung</source>
        <translation>Exercise %1 &apos;%2&apos; --- no/wrong following exercise</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Standdrehungen</source>
        <translation>more than the allowed %1 turns on the spot</translation>
    </message>
    <message>
        <source>&apos;Einzeln&apos; gibt es erst ab 2008</source>
        <translation>&apos;Single&apos; exists only from 2008 on</translation>
    </message>
    <message>
        <source>mehr als die erlaubten %1 Einzel Übungen</source>
        <translation>more than the allowed %1 single exercises</translation>
    </message>
    <message>
        <source>Altersklasse nicht getestet --- no Reglement-Database</source>
        <translation>Age class not checked --- no rule book database</translation>
    </message>
    <message>
        <source>Übungen nicht getestet --- no Reglement-Database</source>
        <translation>Exercises not checked --- no rule book database</translation>
    </message>
    <message>
        <source>Übergänge nicht getestet --- no Reglement-Database</source>
        <translation>Transitions not checked --- no rule book database</translation>
    </message>
    <message>
        <source>Reglement-Database Fehler</source>
        <translation>Rule book database error</translation>
    </message>
    <message>
        <source>Standdrehungen nicht getestet --- no Reglement-Database</source>
        <translation>Turns on the spot not checked --- no rule book database</translation>
    </message>
    <message>
        <source>Einzeln nicht getestet --- no Reglement-Database</source>
        <translation>Single exercises not checked --- no rule book database</translation>
    </message>
    <message>
        <source>KEIN Reglement !!!</source>
        <translation>NO rule book !!!</translation>
    </message>
    <message>
        <source> + Grundpunktzahl:</source>
        <translation> + Base points:</translation>
    </message>
</context>
<context>
    <name>WettkampfEdit</name>
    <message>
        <source>Wettbewerb</source>
        <translation>Competition</translation>
    </message>
    <message>
        <source>Sucht im &lt;b&gt;Internet&lt;/b&gt; nach &lt;b&gt;Ausschreibungen&lt;/b&gt; &lt;br&gt;für das angegebenen Datum</source>
        <translation>Searches the &lt;b&gt;internet&lt;/b&gt; for &lt;b&gt;invitations&lt;/b&gt; &lt;br&gt;for the given date</translation>
    </message>
    <message>
        <source>Tag:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Ort:</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>Veranstalter:</source>
        <translation>Organiser:</translation>
    </message>
    <message>
        <source>der &lt;b&gt;Ort&lt;/b&gt; wurde geändert&lt;br&gt;</source>
        <translation>the &lt;b&gt;place&lt;/b&gt; has been changed&lt;br&gt;</translation>
    </message>
    <message>
        <source>der &lt;b&gt;Veranstalter&lt;/b&gt; wurde geändert&lt;br&gt;</source>
        <translation>the &lt;b&gt;organiser&lt;/b&gt; has been changed&lt;br&gt;</translation>
    </message>
    <message>
        <source>das &lt;b&gt;Datum&lt;/b&gt; wurde geändert&lt;br&gt;</source>
        <translation>the &lt;b&gt;date&lt;/b&gt; has been changed&lt;br&gt;</translation>
    </message>
</context>
<context>
    <name>Zeitpult</name>
    <message>
        <source>über Zeitpult</source>
        <translation>About Zeitpult</translation>
    </message>
    <message>
        <source>Netzwerk Version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;Dieses Programm ist das &lt;b&gt;Informations-Modul&lt;/b&gt; für die Trainingszeiten im Kunstradsport.</source>
        <translation>Network version:&lt;b&gt; %1&lt;/b&gt; &lt;br&gt;&lt;br&gt;This program is the &lt;b&gt;information module&lt;/b&gt; for the training times in artistic cycling.</translation>
    </message>
</context>
<context>
    <name>appViewer</name>
    <message>
        <source>Fläche</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>    Programm   </source>
        <translation>    Program   </translation>
    </message>
    <message>
        <source>Rechner</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>gefundene Quarn Komponenten:</source>
        <translation>Quarn components found:</translation>
    </message>
</context>
<context>
    <name>ifViewer</name>
    <message>
        <source>Netzwerkinterface</source>
        <translation>Network interface</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>IP Adresse:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>Medium:</source>
        <translation>Medium:</translation>
    </message>
    <message>
        <source>nur LOCAL</source>
        <translation>LOCAL only</translation>
    </message>
    <message>
        <source>ungeeignet</source>
        <translation>unsuitable</translation>
    </message>
    <message>
        <source>Aktive</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>KEIN multicast</source>
        <translation>NO multicast</translation>
    </message>
    <message>
        <source>nicht verbunden</source>
        <translation>not connected</translation>
    </message>
</context>
<context>
    <name>mysave</name>
    <message>
        <source>Speichert den ausgewählten Wettkampf</source>
        <translation>Saves the selected competition</translation>
    </message>
    <message>
        <source>Löscht den ausgewählten Wettkampf</source>
        <translation>Deletes the selected competition</translation>
    </message>
</context>
</TS>
