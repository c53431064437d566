#pragma once

#include <QString>

class QFileInfo;

// Import and export files are classified into numbered kinds. The numbers are
// shared with the other stations of the suite, so they never change meaning.
enum FileKind {
    FILE_KIND_UNKNOWN = 0,
    FILE_KIND_KURAS = 1,     // entry list of the federation's registration system
    FILE_KIND_FENKO_XML = 2, // entry list exchanged with the competition office
    FILE_KIND_FENKO_XQZ = 3, // the same, compressed
    FILE_KIND_FENKO = 4,     // office entry list, XML or compressed
    FILE_KIND_NONE = 5,
    FILE_KIND_PDF = 6,
    FILE_KIND_JUDGEMENT_CSV = 7,
    FILE_KIND_JUDGEMENT_XLS = 8,
    FILE_KIND_DATABASE = 9,
    FILE_KIND_HKG = 10, // entry list of the Hong Kong association
    FILE_KIND_TEAM = 11,
    FILE_KIND_TRAINING = 12,
    FILE_KIND_TORVEL_CSV = 13,
    FILE_KIND_TORVEL_XML = 14
};

// Description of a kind as shown in format lists (plain text, not translated).
QString fileKindName(int kind);

// Suffix of a kind without the dot; "" for kinds without one.
const char *fileKindSuffix(int kind);

// Kind of an existing file, from its suffix and, for XML and CSV files, from
// key words near its start.
int fileKind(const QFileInfo &info);
