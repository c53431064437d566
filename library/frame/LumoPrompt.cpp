#include "LumoPrompt.h"

#include <QDialog>
#include <QMessageBox>

namespace {
LumoPrompt::Handler &handler()
{
    static LumoPrompt::Handler h;
    return h;
}
} // namespace

int LumoPrompt::exec(QDialog *dialog)
{
    if (!handler())
        return dialog->exec();
    // Starts out rejected, so an unanswered dialog reads as cancelled.
    dialog->setResult(QDialog::Rejected);
    // A copy: the handler may replace itself while it answers.
    Handler h = handler();
    h(dialog);
    return dialog->result();
}

QAbstractButton *LumoPrompt::ask(QMessageBox *box)
{
    exec(box);
    return box->clickedButton();
}

void LumoPrompt::setHandler(Handler h) { handler() = std::move(h); }

bool LumoPrompt::hasHandler() { return bool(handler()); }
