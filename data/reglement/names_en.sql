-- English names for a rule book built from reglement.sql: run after it in
-- the same quarn_rulebook call (see ../reglement.cmake). Exercise texts stay
-- German.
UPDATE Disziplinen SET Name = 'Single Artistic'  WHERE Nr = '1';
UPDATE Disziplinen SET Name = 'Pair Artistic'    WHERE Nr = '2';
UPDATE Disziplinen SET Name = 'ACT4 Artistic'    WHERE Nr = '4';
UPDATE Disziplinen SET Name = 'ACU4 Unicycle'    WHERE Nr = '5';
UPDATE Disziplinen SET Name = 'ACT6 Artistic'    WHERE Nr = '6';
UPDATE Disziplinen SET Name = 'ACU6 Unicycle'    WHERE Nr = '7';

UPDATE Altersklassen SET NameM = 'Boys U11',   NameW = 'Girls U11'   WHERE Ak = '1';
UPDATE Altersklassen SET NameM = 'Boys U13',   NameW = 'Girls U13'   WHERE Ak = '2';
UPDATE Altersklassen SET NameM = 'Boys U15',   NameW = 'Girls U15'   WHERE Ak = '3';
UPDATE Altersklassen SET NameM = 'Boys U17',   NameW = 'Girls U17'   WHERE Ak = '4';
UPDATE Altersklassen SET NameM = 'Junior Men', NameW = 'Junior Women' WHERE Ak = '5';
UPDATE Altersklassen SET NameM = 'Men',        NameW = 'Women'       WHERE Ak = '6';
