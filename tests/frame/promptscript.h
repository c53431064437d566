#pragma once

// Answers the modal questions of the code under test in a given order, and
// remembers what was asked, so dialogs are tested without a person.

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <functional>

#include "LumoPrompt.h"

class PromptScript {
public:
    using Answer = std::function<void(QDialog *)>;

    struct Seen {
        QString className;
        QString title;
        QString text; // message boxes only
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;   // message boxes only
        QString defaultButton; // message boxes only
    };

    PromptScript()
    {
        LumoPrompt::setHandler([this](QDialog *d) { answer(d); });
    }
    ~PromptScript() { LumoPrompt::setHandler(LumoPrompt::Handler()); }

    PromptScript &then(Answer a)
    {
        m_answers.append(std::move(a));
        return *this;
    }

    // Clicks the standard button of a message box.
    static Answer click(QMessageBox::StandardButton b)
    {
        return [b](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            QVERIFY2(box, "expected a message box");
            QAbstractButton *button = box->button(b);
            QVERIFY2(button, "the box lacks the expected button");
            button->click();
        };
    }
    // Clicks the button of a message box that carries the text (its
    // mnemonic '&' may be left out).
    static Answer clickText(const QString &text)
    {
        return [text](QDialog *d) {
            auto *box = qobject_cast<QMessageBox *>(d);
            QVERIFY2(box, "expected a message box");
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == text || QString(b->text()).remove(QLatin1Char('&')) == text) {
                    b->click();
                    return;
                }
            }
            QFAIL(qPrintable("no button " + text));
        };
    }
    // Chooses a file in a file dialog; an empty name cancels.
    static Answer chooseFile(const QString &path)
    {
        return [path](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            QVERIFY2(fd, "expected a file dialog");
            if (path.isEmpty()) {
                fd->reject();
                return;
            }
            fd->selectFile(path);
            fd->QDialog::done(QDialog::Accepted);
        };
    }
    static Answer ok() { return click(QMessageBox::Ok); }

    QList<Seen> seen;
    int unexpected = 0;
    bool done() const { return m_answers.isEmpty(); }

    QStringList texts() const
    {
        QStringList t;
        for (const Seen &s : seen)
            t << s.text;
        return t;
    }

private:
    void answer(QDialog *d)
    {
        Seen s;
        s.className = QString::fromLatin1(d->metaObject()->className());
        s.title = d->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(d)) {
            s.text = box->text();
            s.icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                s.buttons << b->text();
            if (box->defaultButton())
                s.defaultButton = box->defaultButton()->text();
        }
        seen.append(s);
        if (m_answers.isEmpty()) {
            ++unexpected;
            qWarning("unexpected dialog %s: %s", qPrintable(s.className), qPrintable(s.text));
            return;
        }
        Answer a = m_answers.takeFirst();
        a(d);
    }

    QList<Answer> m_answers;
};
