/*
 * Checks how LanguageManager scans language folders, builds their entries, finds them by code and
 * by nation, switches translations and stores the choice, and checks the baseText table. It also
 * checks that the English translation source, its compiled file and the program sources agree.
 * initTestCase builds a working directory of folders with chosen defects and installs a filter
 * that counts LanguageChange events, so tests can tell whether a switch reloaded anything. Slots
 * run in declaration order and share the current language and the stored setting; for example,
 * sameChoiceSwapsNothing relies on GB being set by englishTranslates.
 */
#include <QtTest>

#include "LanguageManager.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include "FrameTestSupport.h"

using FrameTest::writeFile;
using FrameTest::writeFlag;

namespace {

// Creates the target directory and copies the sample only if it exists; where the file is
// required, as for GB/Fenko.qm, the caller checks for it afterwards.
void copySample(const QString &from, const QString &to)
{
    const QString source = QStringLiteral(QUARN_SAMPLE_DIR "/") + from;
    QDir().mkpath(QFileInfo(to).path());
    if (QFile::exists(source))
        QVERIFY(QFile::copy(source, to));
}

// Keeps the manager's order, which the list comparisons depend on.
QStringList codes(const QList<LanguageInfo> &list)
{
    QStringList result;
    for (const LanguageInfo &info : list)
        result << info.code;
    return result;
}

// Counts the language-change events the application receives.
class LanguageChangeCounter : public QObject {
public:
    int count = 0;

protected:
    // Always returns false, so every event still reaches its target; only LanguageChange events
    // sent to the application itself are counted.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
};

// One message of the translation source, as Qt Linguist keeps it.
struct TsMessage {
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Streams the XML: a name element outside a message sets the context, and source, comment and
// translation inside a message fill it. A file that cannot be opened, or XML that fails to parse,
// sets *error and returns the messages read so far.
QList<TsMessage> readTs(const QString &path, QString *error)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // This is checked before the start-element filter below, which would otherwise skip every
        // end tag.
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages << message;
            inMessage = false;
        }
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("message")) {
            message = TsMessage();
            message.context = context;
            inMessage = true;
        } else if (name == QLatin1String("name") && !inMessage) {
            context = xml.readElementText();
        } else if (name == QLatin1String("source") && inMessage) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment") && inMessage) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation") && inMessage) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // IncludeChildElements joins the text of any child elements instead of stopping with
            // an error at the first child.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Placeholders that arg() or a replace() fills; a translation must keep them all.
QStringList placeholders(const QString &text)
{
    // Matches %1 to %99, %d and %n; in "%123" only "%12" is taken. Sorting lets the translation
    // reorder them: "%2 of %1" gives %1, %2.
    static const QRegularExpression re(QStringLiteral("%(\\d{1,2}|d|n)"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// The HTML tags of a text, each with how many more it opens than it closes:
// a translation may repeat a tag but must keep every tag of the source and
// leave open what the source leaves open (texts built from pieces).
QMap<QString, int> tags(const QString &text)
{
    // A letter must follow < or </ directly, so text such as "a < b" is not taken as a tag.
    static const QRegularExpression re(QStringLiteral("<(/?)([A-Za-z]+)[^<>]*>"));
    QMap<QString, int> found;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString tag = m.captured(2).toLower();
        // Example: "<b>x</b><br>" gives b 0 and br 0, while "<i>start" on its own gives i 1.
        found[tag] += m.captured(1).isEmpty() ? 1 : -1;
        if (tag == QLatin1String("br") || tag == QLatin1String("p"))
            found[tag] = 0; // never closed in these texts
    }
    return found;
}

} // namespace

class tst_languages : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // The working directory for most tests, a child of m_root, so that a rule book can sit in its
    // parent.
    QString m_work;
    // Installed on qApp in initTestCase for the whole run; tests compare count before and after a
    // call.
    LanguageChangeCounter m_counter;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Fenko_Quarn"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_languages"));
        QVERIFY(m_root.isValid());
        const QString r = m_root.path();
        m_work = r + QStringLiteral("/work");
        // A rule book next to the working directory: its parent is no language.
        writeFile(r + QStringLiteral("/Reglement.ldb"), "x");
        writeFile(m_work + QStringLiteral("/DE/lang.txt"), "Deutsch\n");
        writeFile(m_work + QStringLiteral("/DE/Reglement.ldb"), "x");
        writeFlag(m_work + QStringLiteral("/DE/flag.png"), Qt::black);
        // Copied only when the sample data holds it; germanKeepsTheSourceTexts skips its Qt check
        // otherwise.
        copySample(QStringLiteral("DE/qtbase.qm"), m_work + QStringLiteral("/DE/qtbase.qm"));
        writeFile(m_work + QStringLiteral("/GB/lang.txt"), "English\n");
        writeFile(m_work + QStringLiteral("/GB/Reglement.ldb"), "x");
        writeFlag(m_work + QStringLiteral("/GB/flag.png"), Qt::blue);
        copySample(QStringLiteral("GB/Fenko.qm"), m_work + QStringLiteral("/GB/Fenko.qm"));
        QVERIFY2(QFile::exists(m_work + QStringLiteral("/GB/Fenko.qm")),
                 "the sample data holds the English translation");
        // FR: rule book only; an English stand-in translation, no German one
        writeFile(m_work + QStringLiteral("/FR/Reglement.ldb"), "x");
        // The _gb suffix is the file that second code gb selects; here it is a copy of the English
        // compiled file.
        copySample(QStringLiteral("GB/Fenko.qm"), m_work + QStringLiteral("/FR/Fenko_gb.qm"));
        // The defective entries: XX has only a valid flag, YY a flag that is not a picture, ZZ
        // nothing, de a lower-case code, LONG a 20-byte name, UTF a two-byte character at bytes 15
        // and 16, SP extra spaces and a second line, and EMPTY an empty lang.txt.
        writeFlag(m_work + QStringLiteral("/XX/flag.png"), Qt::red);
        writeFile(m_work + QStringLiteral("/YY/flag.png"), "not a picture");
        QVERIFY(QDir().mkpath(m_work + QStringLiteral("/ZZ")));
        writeFile(m_work + QStringLiteral("/de/lang.txt"), "klein\n");
        writeFile(m_work + QStringLiteral("/LONG/lang.txt"), "ABCDEFGHIJKLMNOPQRST\n");
        writeFile(m_work + QStringLiteral("/UTF/lang.txt"), "ABCDEFGHIJKLMN\xc3\xbc\n");
        writeFile(m_work + QStringLiteral("/SP/lang.txt"), " Hola  mundo \nzweite Zeile\n");
        writeFile(m_work + QStringLiteral("/EMPTY/lang.txt"), "");
        QVERIFY(QDir::setCurrent(m_work));
        LanguageManager::scanLanguages();
        qApp->installEventFilter(&m_counter);
    }

    void scanFindsTheLanguages()
    {
        // YY and ZZ are absent, so an unreadable flag or an empty folder makes no language. Codes
        // sort by character value, which puts de after XX.
        QCOMPARE(codes(LanguageManager::languages(false)),
                 QStringList({"DE", "EMPTY", "FR", "GB", "LONG", "SP", "UTF", "XX", "de"}));
        // The true form keeps only the folders that have a rule book.
        QCOMPARE(codes(LanguageManager::languages(true)), QStringList({"DE", "FR", "GB"}));
    }

    void entries_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasReglement");
        QTest::addColumn<bool>("hasTranslation");
        QTest::addColumn<bool>("hasFlag");
        QTest::newRow("DE") << "DE"
                            << "Deutsch" << true << true << true;
        QTest::newRow("GB") << "GB"
                            << "English" << true << true << true;
        QTest::newRow("rule book only") << "FR"
                                        << "FR" << true << false << false;
        QTest::newRow("flag only") << "XX"
                                   << "XX" << false << false << true;
        // Only the first 15 bytes are kept: 20 letters become ABCDEFGHIJKLMNO, and in UTF the cut
        // falls between the two bytes of the last character, leaving its first byte as one Latin-1
        // character.
        QTest::newRow("15 bytes") << "LONG"
                                  << "ABCDEFGHIJKLMNO" << false << false << false;
        QTest::newRow("cut UTF-8 read as Latin-1")
            << "UTF" << QString::fromLatin1("ABCDEFGHIJKLMN\xc3") << false << false << false;
        // Only the first line counts, with runs of spaces folded to one and the ends trimmed.
        QTest::newRow("white space") << "SP"
                                     << "Hola mundo" << false << false << false;
        // An empty file gives an empty name, while FR and XX, which have no lang.txt, are named by
        // their code.
        QTest::newRow("empty lang.txt") << "EMPTY"
                                        << "" << false << false << false;
    }

    void entries()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, hasReglement);
        QFETCH(bool, hasTranslation);
        QFETCH(bool, hasFlag);
        // The result is used without a null check: as the find rows show, an unknown code yields
        // the empty default entry.
        const LanguageInfo *info = LanguageManager::find(code);
        QCOMPARE(info->code, code);
        QCOMPARE(info->name, name);
        QCOMPARE(info->hasReglement, hasReglement);
        QCOMPARE(info->hasTranslation, hasTranslation);
        QCOMPARE(!info->flag.isNull(), hasFlag);
        QVERIFY(info->secondCode.isEmpty());
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("upper") << "GB"
                               << "GB";
        // Matching ignores case and prefers the upper-case folder, so de and De both give DE
        // although a folder named de was scanned.
        QTest::newRow("lower finds upper") << "de"
                                           << "DE";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("unknown") << "QQ"
                                 << "";
        QTest::newRow("lower-case directory never found") << "De"
                                                          << "DE";
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(LanguageManager::find(text)->code, code);
    }

    void defaultEntryIsEmpty()
    {
        const LanguageInfo *none = LanguageManager::find(QString());
        QVERIFY(none->name.isEmpty());
        QVERIFY(none->flag.isNull());
        QVERIFY(!none->hasReglement);
        QVERIFY(!none->hasTranslation);
    }

    void languageOfNation_data()
    {
        QTest::addColumn<QString>("nation");
        QTest::addColumn<QString>("code");
        // Nation codes match in any case: AUT, LUX and SUI give DE, GBR and JPN give GB, FRA gives
        // FR; USA, HKG, ESP and the empty string give the empty entry here.
        QTest::newRow("ger") << "ger"
                             << "DE";
        QTest::newRow("Aut") << "Aut"
                             << "DE";
        QTest::newRow("LUX") << "LUX"
                             << "DE";
        QTest::newRow("SUI") << "SUI"
                             << "DE";
        QTest::newRow("GBR") << "GBR"
                             << "GB";
        QTest::newRow("jpn") << "jpn"
                             << "GB";
        QTest::newRow("FRA") << "FRA"
                             << "FR";
        QTest::newRow("USA") << "USA"
                             << "";
        QTest::newRow("HKG without directory") << "HKG"
                                               << "";
        QTest::newRow("ESP without directory") << "ESP"
                                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void languageOfNation()
    {
        QFETCH(QString, nation);
        QFETCH(QString, code);
        QCOMPARE(LanguageManager::languageOfNation(nation)->code, code);
    }

    void parentIsNoLanguageButWorkingDirectoryIs()
    {
        // From the fixture root: its own rule book makes "." a language.
        QVERIFY(QDir::setCurrent(m_root.path()));
        // From the root, "." is the only language, named by its code because it has no lang.txt;
        // work holds no rule book, lang.txt or flag directly, so it is not listed.
        LanguageManager::scanLanguages();
        const QList<LanguageInfo> list = LanguageManager::languages(false);
        QCOMPARE(codes(list), QStringList({"."}));
        QCOMPARE(list.first().name, QStringLiteral("."));
        QVERIFY(list.first().hasReglement);

        // From work: the parent (the root) holds a rule book but is not listed.
        QVERIFY(QDir::setCurrent(m_work));
        LanguageManager::scanLanguages();
        QVERIFY(!codes(LanguageManager::languages(false)).contains(QStringLiteral("..")));
        QVERIFY(!codes(LanguageManager::languages(false)).contains(QStringLiteral(".")));
    }

    void noLanguageBeforeTheFirstChoice()
    {
        // Runs before any setLanguage call, so there is no current code and baseText(0) gives the
        // German source text.
        QVERIFY(LanguageManager::current()->code.isEmpty());
        QCOMPARE(baseText(0), QStringLiteral("Wertungsbogen"));
    }

    void englishTranslates()
    {
        const int before = m_counter.count;
        // setLanguage returns the same entry that current() then reports.
        const LanguageInfo *cur = LanguageManager::setLanguage(QStringLiteral("GB"), QString());
        QCOMPARE(cur, LanguageManager::current());
        QCOMPARE(cur->code, QStringLiteral("GB"));
        QCOMPARE(cur->name, QStringLiteral("English"));
        QVERIFY(cur->secondCode.isEmpty());
        // The switch from no language to GB must deliver at least one LanguageChange to the
        // application.
        QVERIFY(m_counter.count > before);

        QCOMPARE(baseText(0), QStringLiteral("Judging sheet"));
        // Entries may hold line breaks; entry 17 is two lines in both languages.
        QCOMPARE(baseText(17), QStringLiteral("Seq.\nNo."));
        QCOMPARE(baseText(46), QStringLiteral("Contact person:"));
        QCOMPARE(baseText(59), QStringLiteral("f"));
        QCOMPARE(baseText(87), QStringLiteral("GB"));
        QCOMPARE(QCoreApplication::translate("HelpViewer", "Suchtext:  "), QStringLiteral("Search:  "));
        // Texts of free functions and helpers, in the contexts they are looked up in.
        QCOMPARE(QCoreApplication::translate("ApplicationWindow", "Datenbank öffnen"), QStringLiteral("Open database"));
        QCOMPARE(QCoreApplication::translate("DateiDialog", "Alle Dateien (*)"), QStringLiteral("All files (*)"));
        QCOMPARE(QSettings().value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("GB"));
    }

    // The English translation is complete and sound, and the compiled file the
    // programs load holds exactly what the translation source says.
    void englishTranslationIsComplete()
    {
        // Reads the translation source next to the test data and checks it against the compiled
        // file in the sample data.
        const QString tsPath = QDir::cleanPath(QStringLiteral(QUARN_TEST_DATA "/../../../data/i18n/Fenko_en.ts"));
        QString error;
        const QList<TsMessage> messages = readTs(tsPath, &error);
        QVERIFY2(error.isEmpty(), qPrintable(tsPath + QStringLiteral(": ") + error));
        // Requiring over 300 messages catches a read that ends early without an XML error.
        QVERIFY2(messages.size() > 300, qPrintable(tsPath));

        QTranslator compiled;
        QVERIFY(compiled.load(QStringLiteral(QUARN_SAMPLE_DIR "/GB/Fenko.qm")));

        QStringList faults;
        for (const TsMessage &m : messages) {
            QStringList why;
            // Any type, such as unfinished or vanished, is a fault in itself; empty text is
            // reported only for finished messages.
            if (!m.type.isEmpty())
                why << m.type;
            else if (m.translation.isEmpty())
                why << QStringLiteral("empty");
            if (placeholders(m.source) != placeholders(m.translation))
                why << QStringLiteral("placeholders");
            // The number of line breaks must match, so entries such as baseText(17) keep their
            // lines.
            if (m.source.count(QLatin1Char('\n')) != m.translation.count(QLatin1Char('\n')))
                why << QStringLiteral("line breaks");
            if (tags(m.source) != tags(m.translation))
                why << QStringLiteral("markup");
            const QByteArray comment = m.comment.toUtf8();
            // Only finished messages are looked up, and a missing comment is passed as null rather
            // than as an empty string.
            if (m.type.isEmpty() &&
                compiled.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData(),
                                   comment.isEmpty() ? nullptr : comment.constData()) != m.translation)
                why << QStringLiteral("not in GB/Fenko.qm");
            // Each fault line gives the context, the first 60 characters of the source in quotes,
            // and the reasons separated by commas.
            if (!why.isEmpty())
                faults << QStringLiteral("%1 \"%2\": %3")
                              .arg(m.context, m.source.left(60), why.join(QStringLiteral(", ")));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every text of the sources is in the English translation, and nothing
    // there is lost when it is refreshed from the sources: lupdate run on a
    // copy, as the quarn_lupdate target runs it, finds nothing to add or drop.
    void translationFollowsTheSources()
    {
        const QString tsPath = QStringLiteral(QUARN_SOURCE_DIR "/data/i18n/Fenko_en.ts");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("Fenko_en.ts"));
        QVERIFY(QFile::copy(tsPath, copy));
        QProcess lupdate;
        // Merged channels mean that readAll() below shows lupdate's errors as well as its other
        // output in the failure message.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // -no-obsolete drops texts no longer found in the sources, so they are missing from the
        // copy and show up in lost below.
        lupdate.start(QStringLiteral(QUARN_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-recursive"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-no-obsolete"), QStringLiteral("-source-language"),
                       QStringLiteral("de"), QStringLiteral("-target-language"), QStringLiteral("en"),
                       QStringLiteral(QUARN_SOURCE_DIR "/library"), QStringLiteral(QUARN_SOURCE_DIR "/programs"),
                       QStringLiteral("-ts"), copy});
        // Gives lupdate up to 120000 ms, two minutes, to finish.
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());

        QString error;
        const QList<TsMessage> before = readTs(tsPath, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<TsMessage> after = readTs(copy, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Builds sorted keys of the form context "source"; with unfinishedOnly set, only messages
        // carrying a type are kept, which is how new texts without translation appear after the
        // refresh.
        auto keys = [](const QList<TsMessage> &messages, bool unfinishedOnly) {
            QStringList list;
            for (const TsMessage &m : messages)
                if (!unfinishedOnly || !m.type.isEmpty())
                    list << m.context + QStringLiteral(" \"") + m.source + QLatin1Char('"');
            list.sort();
            return list;
        };
        // New in the sources, without translation.
        QVERIFY2(keys(after, true).isEmpty(), qPrintable(keys(after, true).join(QLatin1Char('\n'))));
        // Gone from the refreshed file: no longer in the sources, or hidden
        // from lupdate.
        QStringList lost = keys(before, false);
        // removeOne takes away one match for each refreshed key, so a key that appears twice
        // before and once after is still reported.
        for (const QString &k : keys(after, false))
            lost.removeOne(k);
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    }

    void sameChoiceSwapsNothing()
    {
        const int before = m_counter.count;
        // GB is still current from englishTranslates, so the same call must post no
        // LanguageChange.
        LanguageManager::setLanguage(QStringLiteral("GB"), QString());
        QCOMPARE(m_counter.count, before);
        QCOMPARE(baseText(0), QStringLiteral("Judging sheet"));
    }

    void germanKeepsTheSourceTexts()
    {
        LanguageManager::setLanguage(QStringLiteral("DE"), QString());
        QCOMPARE(baseText(0), QStringLiteral("Wertungsbogen"));
        QCOMPARE(baseText(18), QString::fromUtf8("Übungs\nNr."));
        QCOMPARE(baseText(87), QStringLiteral("DE"));
        // The relative path works because the working directory is work.
        if (!QFile::exists(QStringLiteral("DE/qtbase.qm")))
            QSKIP("no Qt translation installed on this system");
        // Qt's own words come from Qt's translation
        QCOMPARE(baseText(64), QStringLiteral("Speichern"));
    }

    void secondCodeChoosesTheStandIn()
    {
        // FR has no translation of its own; second code gb loads FR/Fenko_gb.qm, so English texts
        // show.
        LanguageManager::setLanguage(QStringLiteral("FR"), QStringLiteral("gb"));
        QCOMPARE(LanguageManager::current()->secondCode, QStringLiteral("gb"));
        QCOMPARE(baseText(0), QStringLiteral("Judging sheet"));
        // only the second code changes: the other stand-in file is loaded
        // (FR has no German one, so the German source texts show)
        const int before = m_counter.count;
        LanguageManager::setLanguage(QStringLiteral("FR"), QStringLiteral("de"));
        QVERIFY(m_counter.count > before);
        QCOMPARE(baseText(0), QStringLiteral("Wertungsbogen"));
    }

    void storedChoice()
    {
        // A lower-case code finds GB but is stored exactly as given.
        LanguageManager::setLanguage(QStringLiteral("gb"), QString());
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("GB"));
        QCOMPARE(QSettings().value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("gb"));

        LanguageManager::setLanguage(QStringLiteral("DE"), QString());
        // an empty or unknown code takes the stored one, with German standing in
        QSettings().setValue(QStringLiteral("LANGUAGE"), QStringLiteral("gb"));
        LanguageManager::setLanguage(QString(), QString());
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("GB"));
        QCOMPARE(LanguageManager::current()->secondCode, QStringLiteral("de"));
        QCOMPARE(baseText(0), QStringLiteral("Judging sheet"));

        // PL has no folder, so the stored gb is used, and the stored value stays gb.
        LanguageManager::setLanguage(QStringLiteral("PL"), QStringLiteral("gb"));
        QCOMPARE(LanguageManager::current()->code, QStringLiteral("GB"));
        QCOMPARE(QSettings().value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("gb"));
    }

    void nothingStoredLeavesNoLanguage()
    {
        // With nothing stored, an empty code leaves no current language and the German source
        // texts.
        QSettings().remove(QStringLiteral("LANGUAGE"));
        LanguageManager::setLanguage(QString(), QString());
        QVERIFY(LanguageManager::current()->code.isEmpty());
        QCOMPARE(baseText(0), QStringLiteral("Wertungsbogen"));
    }

    void baseTextOutsideTheTable_data()
    {
        QTest::addColumn<int>("index");
        // 88 is one past the last entry, given that baseText(87) is valid.
        QTest::newRow("88") << 88;
        QTest::newRow("-1") << -1;
    }

    void baseTextOutsideTheTable()
    {
        QFETCH(int, index);
        // Any index outside the table gives this fixed marker text rather than an error.
        QCOMPARE(baseText(index), QStringLiteral("MSG_WB_????"));
    }

    void baseTextTable()
    {
        QCOMPARE(baseText(45), QString::fromUtf8("Prüfsumme:"));
        QCOMPARE(baseText(63), QStringLiteral("Nation"));
        QCOMPARE(baseText(74), QStringLiteral("Duplizieren"));
        // Entry 85 keeps its %1 placeholder and English wording, unlike the German entries around
        // it.
        QCOMPARE(baseText(85), QStringLiteral("%1 already exists.\nDo you want to replace it?"));
    }
};

QTEST_MAIN(tst_languages)
#include "tst_languages.moc"
