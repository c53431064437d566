/*
 * Wraps a WettkampfEdit, built without its own buttons and not fixed, in a dialog. Ok stores the
 * form through the editor's selector and keeps the resulting ID before accepting. Cancel rejects
 * without storing.
 */
#include "WettkampfDialog.h"

#include "LanguageManager.h"
#include "WettkampfEdit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

WettkampfDialog::WettkampfDialog(AddressDB *db, const LumoClock *clock) : QDialog(nullptr), m_db(db)
{
    auto *layout = new QVBoxLayout(this);
    setWindowTitle(QStringLiteral("Wettkampf Dialog"));
    m_edit = new WettkampfEdit(this, m_db, false, false, clock);
    layout->addWidget(m_edit);

    auto *row = new QHBoxLayout();
    row->addStretch(10);
    auto *ok = new QPushButton(baseText(73), this);
    connect(ok, &QPushButton::clicked, this, &WettkampfDialog::OK);
    row->addWidget(ok);
    auto *cancel = new QPushButton(baseText(68), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch(10);
    layout->addLayout(row);
}

void WettkampfDialog::OK()
{
    // Without a database nothing is stored and resultId stays 0, but the dialog still accepts, so
    // the owner can read the typed competition from editor().
    if (m_db) {
        m_edit->save();
        m_resultId = m_edit->currentId();
    }
    accept();
}
