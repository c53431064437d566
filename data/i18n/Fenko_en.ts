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
    <name>HelpViewer</name>
    <message>
        <source>Suchtext:  </source>
        <translation>Search:  </translation>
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
</TS>
