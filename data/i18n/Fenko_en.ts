<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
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
        <source>Hinweis:&lt;p&gt;Sie verwenden die &lt;b&gt;alternative Datenbank&lt;/b&gt;&lt;br&gt;'%1'</source>
        <translation>Note:&lt;p&gt;You are using the &lt;b&gt;alternative database&lt;/b&gt;&lt;br&gt;'%1'</translation>
    </message>
    <message>
        <source>Die Datenbank '&lt;b&gt;%1&lt;/b&gt;' kann nicht angelegt werden!&lt;br&gt;&lt;br&gt;Folgende Ursachen sind möglich: &lt;ul&gt;&lt;li&gt; es existiert eine &lt;b&gt;fehlerhafte Datei&lt;/b&gt; &lt;/li&gt;&lt;li&gt; der Name enthält &lt;b&gt;Umlaute oder Sonderzeichen&lt;/b&gt; (z.B. Benutzername)&lt;/li&gt;&lt;li&gt; das &lt;b&gt;Verzeichnis&lt;/b&gt; ist &lt;b&gt;schreibgeschützt&lt;/b&gt;.&lt;/li&gt;&lt;/ul&gt;Korrigieren sie die Berechtigungen im Dateisystem, oder starten das Programm mit dem richtigen Benutzer.</source>
        <translation>The database '&lt;b&gt;%1&lt;/b&gt;' cannot be created!&lt;br&gt;&lt;br&gt;Possible causes: &lt;ul&gt;&lt;li&gt; there is a &lt;b&gt;damaged file&lt;/b&gt; &lt;/li&gt;&lt;li&gt; the name contains &lt;b&gt;umlauts or special characters&lt;/b&gt; (e.g. the user name)&lt;/li&gt;&lt;li&gt; the &lt;b&gt;folder&lt;/b&gt; is &lt;b&gt;write-protected&lt;/b&gt;.&lt;/li&gt;&lt;/ul&gt;Correct the permissions in the file system, or start the program as the right user.</translation>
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
        <source>Die Datenbank ist &lt;b&gt;schreibgeschützt und kann nicht bearbeitet werden!&lt;/b&gt; Sie können lediglich die vorliegenden Daten ausdrucken!&lt;br&gt;&lt;br&gt;Um arbeiten zu können, müssen Sie der Datei '&lt;b&gt;%1&lt;/b&gt;' Schreibrechte geben, oder das Programm mit dem richtigen Benutzer starten.</source>
        <translation>The database is &lt;b&gt;write-protected and cannot be edited!&lt;/b&gt; You can only print the data it holds!&lt;br&gt;&lt;br&gt;To work with it, give the file '&lt;b&gt;%1&lt;/b&gt;' write permission, or start the program as the right user.</translation>
    </message>
    <message>
        <source>Die Datenbank '&lt;b&gt;%1&lt;/b&gt;' kann nicht verwendet werden.&lt;br&gt;&lt;br&gt;Die Datei wurde unter dem Namen '&lt;b&gt;%2&lt;/b&gt;' aufbewahrt und eine neue, leere Datenbank wird angelegt.</source>
        <translation>The database '&lt;b&gt;%1&lt;/b&gt;' cannot be used.&lt;br&gt;&lt;br&gt;The file has been kept under the name '&lt;b&gt;%2&lt;/b&gt;' and a new, empty database is created.</translation>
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
        <source>Die Datei '&lt;b&gt;%1&lt;/b&gt;' konnte nicht nach '&lt;b&gt;%2&lt;/b&gt;' kopiert werden!&lt;br&gt;&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;</source>
        <translation>The file '&lt;b&gt;%1&lt;/b&gt;' could not be copied to '&lt;b&gt;%2&lt;/b&gt;'!&lt;br&gt;&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Die Datei '%1' existiert nicht.&lt;p&gt;&lt;b&gt;Soll sie neu angelegt und verwendet werden?&lt;/b&gt;</source>
        <translation>The file '%1' does not exist.&lt;p&gt;&lt;b&gt;Shall it be created and used?&lt;/b&gt;</translation>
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
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Suchtext:  </source>
        <translation>Search:  </translation>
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
        <source>Es wurde kein 'default' Eintrag gefunden!</source>
        <translation>No 'default' entry was found!</translation>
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
    <name>QMessageBox</name>
    <message>
        <source>Help</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>About Qt</source>
        <translation type="unfinished" />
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
        <source>&lt;b&gt;duplicated Application&lt;/b&gt;&lt;br&gt;&lt;br&gt;Das gleiche Programm läuft auch auf dem Rechner Namens '&lt;b&gt;%1&lt;/b&gt;'!</source>
        <translation>&lt;b&gt;duplicated Application&lt;/b&gt;&lt;br&gt;&lt;br&gt;The same program also runs on the computer named '&lt;b&gt;%1&lt;/b&gt;'!</translation>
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
</TS>
