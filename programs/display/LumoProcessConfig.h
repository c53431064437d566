#pragma once

// LumoProcessConfig: the set-up dialog of the pause program. The user picks a
// data file; the dialog offers the desktop applications that open it (the
// default first), fills in known parameters for well-known players and
// viewers, lets the user try the program for 20 seconds and hands the
// settings to the runner with "Benutzen". "%DATEN%" in the parameters stands
// for the data file.

#include <QDialog>
#include <QList>
#include <QProcessEnvironment>
#include <QTimer>

#include "DesktopLookup.h"

class LumoProcess;
class QComboBox;
class QLineEdit;
class QPushButton;

class LumoProcessConfig : public QDialog {
    Q_OBJECT

public:
    enum TestState { Untested = 0, TestFailed = 1, TestPassed = 2, ChangedAfterTest = 3 };
    static constexpr int TestSeconds = 20;
    static const char *const Placeholder; // "%DATEN%"

    LumoProcessConfig(LumoProcess *runner, QWidget *parent);
    ~LumoProcessConfig() override;

    // Hands the data file, program, arguments, working directory and
    // environment to the runner.
    void apply();

    // The parameters known for a program path; "%DATEN%" alone when none.
    static QString knownParameters(const QString &program);
    // The arguments of a parameter text: split at blanks; "%DATEN%" replaced
    // by the data file wherever it occurs, else the data file appended; an
    // empty data file adds no argument.
    static QStringList buildArguments(const QString &parameters, const QString &dataFile);

    int testState() const { return m_testState; }
    int countdown() const { return m_countdown; }
    bool lookupRunning() const { return m_lookup.isRunning(); }
    QLineEdit *fileEdit() const { return m_fileEdit; }
    QLineEdit *paramEdit() const { return m_paramEdit; }
    QComboBox *programBox() const { return m_programBox; }
    QPushButton *testButton() const { return m_testButton; }

public slots:
    void test();
    void ok();
    void BrowseProgram();
    void BrowseFile();
    void finished();
    void untested();
    void setParameter();
    void paramChanged();
    void fileChanged(const QString &text);
    void poll();
    void help();

private:
    void offerPrograms(const QString &file, const QList<DesktopEntry> &entries);
    QString processTitle() const;

    LumoProcess *m_runner;
    QLineEdit *m_paramEdit;
    QLineEdit *m_fileEdit;
    QComboBox *m_programBox;
    QTimer m_pollTimer;
    int m_testState = Untested;
    int m_countdown = 0;
    QPushButton *m_testButton;
    DesktopLookup m_lookup;
};
