#pragma once

#include <QDialog>
#include <QFileIconProvider>
#include <QList>
#include <QString>

#include "LumoTools.h"

class LumoDBSelector;
class QCheckBox;
class QLineEdit;

// One entry of a format table; a table ends with an entry whose name is null.
struct DateiFormat_t {
    const char *name; // shown in the format list (UTF-8)
    qint32 kind;      // file kind (FileKinds.h)
};

// The user's data directory, "<home>/Kunstrad/", created when missing.
QString userDataDir();

// The icon of a file kind; a null icon for kinds without one.
QIcon fileKindIcon(int kind);

// Chooses format and name of a file to import or export. On Ok the name is
// completed (user data directory, suffix of the format); an import file must
// exist and be readable, and an export over an existing file is confirmed
// first. The dialog never deletes anything: the writer of the export
// replaces the file (through a temporary file) only once the new content is
// complete.
class DateiDialog : public QDialog {
    Q_OBJECT
public:
    // formats null: the built-in import or export table. interactive, when
    // given, is written by the dialog's "interactive" check box.
    DateiDialog(QWidget *parent, bool import, const DateiFormat_t *formats = nullptr, int kind = 0,
                bool *interactive = nullptr);
    ~DateiDialog() override;

    // A cleaned file name: blanks, path and shell characters become "_",
    // characters the local encoding cannot hold are spelled out. With ask, a
    // changed name is shown for confirmation; a refusal gives a null string.
    static QString correctFileName(const QString &name, bool ask);

    // The chosen file when the dialog was accepted, else a null string.
    QString getFilename();
    // The chosen file kind; with onlyAccepted, 0 for a dialog not accepted.
    int format(bool onlyAccepted = false);
    const char *suffix();
    void setDirectory(const QString &folder);
    void setInteractive(bool on);

public slots:
    void done(int result) override;
    void BrowseFile();
    void toggleInteractiv(bool on);

private:
    void warning(const QString &text);

    LumoDBSelector *m_formatSelector;
    QList<LumoDBString> m_formats;
    QString m_folder;
    QLineEdit *m_fileName;
    bool m_importing;
    bool *m_interactiveFlag;
    QCheckBox *m_interactiveBox = nullptr;
};

// File icons for the file browser: the file kinds' icons and a few special
// folders (root, "/media", the user data directory, downloads).
class IconProvider : public QFileIconProvider {
public:
    IconProvider();
    QIcon icon(QFileIconProvider::IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
};
