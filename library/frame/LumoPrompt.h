#pragma once

#include <functional>

class QAbstractButton;
class QDialog;
class QMessageBox;

// Every modal question and dialog of the file handling runs through here.
// Normally that is the dialog's own exec(); a test installs a handler that
// answers instead (fills fields, clicks a button, accepts or rejects) so the
// questions are checked without a person and without waiting.
class LumoPrompt {
public:
    // Receives the fully built dialog (a QMessageBox, QFileDialog or any other
    // QDialog) and answers it: clicking one of a message box's buttons, or
    // calling done()/accept()/reject(). A dialog left unanswered counts as
    // closed without choice.
    using Handler = std::function<void(QDialog *)>;

    // Runs the dialog modally and returns its result code.
    static int exec(QDialog *dialog);

    // Runs a message box and returns the button the user chose; null when
    // the box was closed without one.
    static QAbstractButton *ask(QMessageBox *box);

    // Installs the answering handler; an empty handler restores exec().
    static void setHandler(Handler handler);
    static bool hasHandler();
};
