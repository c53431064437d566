-- Sample rule book "Reglement.ldb" (file type 640925) of the language
-- directory DE: a small, plausible excerpt of the artistic cycling rules,
-- enough for the programs to list disciplines, age classes and categories
-- and for the judging-sheet queries to find exercises, turns, single
-- exercises, transitions, exercise counts and tactical values.
--
-- The build runs this script through quarn_rulebook (see ../reglement.cmake),
-- which first creates the table Descriptor with the file type and stamps the
-- issue date of the current year as its version, so the sample never reads
-- as out of date. Later scripts given to the same call (for example
-- names_en.sql) may overwrite names.
--
-- The library reads most columns by position; names below are ours, the
-- positions are what matters. Exercise numbers are figure codes: discipline
-- digit, three digits, a lower-case letter and optionally one more "a".

-- Disziplinen: 0 code as decimal text, 1 display name, art = sort key.
CREATE TABLE Disziplinen (
    Nr   TEXT NOT NULL,     -- column 0: discipline code 1..7
    Name TEXT NOT NULL,     -- column 1: display name
    art  INTEGER NOT NULL   -- sort key of the list
);
INSERT INTO Disziplinen VALUES ('1', '1er Kunst',  1);
INSERT INTO Disziplinen VALUES ('2', '2er Kunst',  2);
INSERT INTO Disziplinen VALUES ('4', '4er Kunst',  3);
INSERT INTO Disziplinen VALUES ('5', '4er Einrad', 4);
INSERT INTO Disziplinen VALUES ('6', '6er Kunst',  5);
INSERT INTO Disziplinen VALUES ('7', '6er Einrad', 6);

-- Altersklassen: a row with Anzahl 0 defines an age class (its age range and
-- its names for men and women); a row with Anzahl N > 0 lets up to N riders
-- whose age lies in that row's range start in the age class although they
-- lie outside its own range. diszi "0" applies to every discipline.
CREATE TABLE Altersklassen (
    Ak     TEXT NOT NULL,   -- column 0: age class 1..7 (also the WHERE column Ak)
    minAge INTEGER,         -- column 1: youngest age
    maxAge INTEGER,         -- column 2: oldest age
    Kurz   TEXT,            -- column 3: short label, not read by the programs
    Anzahl INTEGER,         -- column 4: rider quota, 0 for the defining row
    NameM  TEXT,            -- column 5: name for men
    NameW  TEXT,            -- column 6: name for women
    diszi  TEXT NOT NULL    -- discipline "1".."7", or "0" for all
);
INSERT INTO Altersklassen VALUES ('1',  0, 10, 'U11',   0, 'Schüler U11',  'Schülerinnen U11', '0');
INSERT INTO Altersklassen VALUES ('2', 11, 12, 'U13',   0, 'Schüler U13',  'Schülerinnen U13', '0');
INSERT INTO Altersklassen VALUES ('3', 13, 14, 'U15',   0, 'Schüler U15',  'Schülerinnen U15', '0');
INSERT INTO Altersklassen VALUES ('4', 15, 16, 'U17',   0, 'Jungen U17',   'Mädchen U17',      '0');
INSERT INTO Altersklassen VALUES ('5', 17, 18, 'U19',   0, 'Junioren U19', 'Juniorinnen U19',  '0');
INSERT INTO Altersklassen VALUES ('6', 19, 99, 'Elite', 0, 'Männer',       'Frauen',           '0');
-- Team disciplines: younger riders may fill a team of an older class.
INSERT INTO Altersklassen VALUES ('5', 13, 16, 'U19',   1, 'Junioren U19', 'Juniorinnen U19',  '4');
INSERT INTO Altersklassen VALUES ('6', 15, 18, 'Elite', 2, 'Männer',       'Frauen',           '6');

-- Standdrehungen (turns on the spot) and einzeln (single exercises):
-- column 0 Nr. A row whose number is 1000 or more names an exercise of that
-- kind; the row below 1000 is the discipline's limit row, whose last digit is
-- how many of them one sheet may hold (it starts with the discipline digit so
-- that the discipline's selection finds it).
CREATE TABLE Standdrehungen (
    Nr TEXT NOT NULL        -- column 0
);
INSERT INTO Standdrehungen VALUES ('1301a');
INSERT INTO Standdrehungen VALUES ('1302a');
INSERT INTO Standdrehungen VALUES ('13');
INSERT INTO Standdrehungen VALUES ('2301a');
INSERT INTO Standdrehungen VALUES ('22');

CREATE TABLE einzeln (
    Nr TEXT NOT NULL        -- column 0
);
INSERT INTO einzeln VALUES ('1401a');
INSERT INTO einzeln VALUES ('11');
INSERT INTO einzeln VALUES ('2401a');
INSERT INTO einzeln VALUES ('21');

-- Folgeuebungen (transitions): column 0 the exercise, columns 1 to 6 the
-- numbers of the exercises that may follow it (NULL where unused).
CREATE TABLE Folgeuebungen (
    Nr TEXT NOT NULL,       -- column 0: figure code
    f1 INTEGER, f2 INTEGER, f3 INTEGER, f4 INTEGER, f5 INTEGER, f6 INTEGER
);
INSERT INTO Folgeuebungen VALUES ('1205c', 1101, 1102, NULL, NULL, NULL, NULL);
INSERT INTO Folgeuebungen VALUES ('2201a', 2101, NULL, NULL, NULL, NULL, NULL);

-- Figures (exercise counts per discipline and age class): column 2 the most
-- exercises on a sheet, column 4 the least and column 5 the most exercises
-- on one bicycle (pairs only, else 0). Column 3 is not read.
CREATE TABLE Figures (
    diszi       TEXT NOT NULL,    -- column 0: discipline "1".."7"
    ak          TEXT NOT NULL,    -- column 1: age class "1".."7"
    maxUebungen INTEGER,          -- column 2
    frei        INTEGER,          -- column 3: not read
    minEinRad   INTEGER,          -- column 4
    maxEinRad   INTEGER           -- column 5
);
INSERT INTO Figures VALUES ('1', '1', 20, 0,  0,  0);
INSERT INTO Figures VALUES ('1', '2', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('1', '3', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('1', '4', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('1', '5', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('1', '6', 30, 0,  0,  0);
INSERT INTO Figures VALUES ('2', '1', 20, 0,  4, 12);
INSERT INTO Figures VALUES ('2', '2', 20, 0,  4, 12);
INSERT INTO Figures VALUES ('2', '3', 20, 0,  4, 12);
INSERT INTO Figures VALUES ('2', '4', 20, 0,  4, 12);
INSERT INTO Figures VALUES ('2', '5', 20, 0,  4, 12);
INSERT INTO Figures VALUES ('2', '6', 25, 0,  8, 15);
INSERT INTO Figures VALUES ('4', '5', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('4', '6', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('5', '5', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('5', '6', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('6', '5', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('6', '6', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('7', '5', 25, 0,  0,  0);
INSERT INTO Figures VALUES ('7', '6', 25, 0,  0,  0);

-- taktisch (tactical values): the value of a team exercise depends on how
-- many riders show it (anzahl).
CREATE TABLE taktisch (
    Nr     TEXT NOT NULL,   -- figure code
    anzahl INTEGER NOT NULL,-- count of riders
    Ziffer REAL NOT NULL    -- value in points
);
INSERT INTO taktisch VALUES ('4101a', 2, 1.2);
INSERT INTO taktisch VALUES ('4101a', 3, 1.8);
INSERT INTO taktisch VALUES ('4101a', 4, 2.4);
INSERT INTO taktisch VALUES ('6101a', 4, 2.0);
INSERT INTO taktisch VALUES ('6101a', 6, 3.0);

-- uebungen (exercises): number, description, value in points. Ziffer is a
-- REAL so that the value conditions of the exercise search compare numbers.
CREATE TABLE uebungen (
    Nr     TEXT PRIMARY KEY,
    Text   TEXT NOT NULL,
    Ziffer REAL NOT NULL
);
INSERT INTO uebungen VALUES ('1101a', 'Reitsitz freihändig',             0.6);
INSERT INTO uebungen VALUES ('1102a', 'Damensitz freihändig',            1.2);
INSERT INTO uebungen VALUES ('1205c', 'Steigerfahrt rückwärts',          4.8);
INSERT INTO uebungen VALUES ('1301a', 'Steigerdrehung',                  5.5);
INSERT INTO uebungen VALUES ('1302a', 'Lenkerstand-Drehung',             6.9);
INSERT INTO uebungen VALUES ('1401a', 'Drehsprung vom Sattel',           7.4);
INSERT INTO uebungen VALUES ('1501aa','Kehrlenkerstand einhändig',       8.1);
INSERT INTO uebungen VALUES ('2101a', 'Schulterstand im Reitsitz',       2.3);
INSERT INTO uebungen VALUES ('2201a', 'Steiger mit Schultersitz',        5.1);
INSERT INTO uebungen VALUES ('2301a', 'Steigerdrehung mit Handstand',    7.8);
INSERT INTO uebungen VALUES ('2401a', 'Übersprung im Steiger',           8.6);
INSERT INTO uebungen VALUES ('4101a', 'Kreisel im Reitsitz',             1.2);
INSERT INTO uebungen VALUES ('4201b', 'Mühle im Steiger',                3.4);
INSERT INTO uebungen VALUES ('5101a', 'Kreisel auf dem Einrad',          1.5);
INSERT INTO uebungen VALUES ('6101a', 'Stern im Reitsitz',               2.0);
INSERT INTO uebungen VALUES ('7101a', 'Doppelkreisel auf dem Einrad',    2.2);
