/*
 * Lets the user pick the program language from a column of flag buttons, one for each language
 * that LanguageManager lists. Every button stores its language code, and clicks reach
 * languageSelected through one button group. When the chosen language has no complete translation,
 * a question box asks whether German or English should fill the untranslated texts. The choice
 * then goes to LanguageManager::setLanguage and the dialog closes. If no languages are found, the
 * dialog shows a bilingual notice with an OK button that closes it.
 */
#include "LanguageDialog.h"

#include "LanguageManager.h"
#include "LumoPrompt.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>
#include <QVBoxLayout>

namespace {

const char contactAddress[] = "translation@fenko-quarn.org";

QString contactLink()
{
    // The address fills both the link target and the visible text, and the mail subject is filled
    // in beforehand.
    return QStringLiteral("<a href=\"mailto:%1?subject=translation of Fenko\">%1</a>")
        .arg(QLatin1String(contactAddress));
}

QString invitationText()
{
    // Rich text with HTML entities: the German paragraph comes first, then the English one, and
    // each carries its own contact link.
    return QStringLiteral("Leider wird die gew&auml;hlte Sprache noch nicht vollst&auml;ndig unterst&uuml;tzt. "
                          "Bitte w&auml;hlen Sie ihre bevorzugte Sprache f&uuml;r alle noch nicht "
                          "&uuml;bersetzten Texte.<p>Wenn Sie <b>Lust</b> haben, Fenko/Quarn auch f&uuml;r "
                          "ihre Muttersprache <b>zu &uuml;bersetzen</b>, dann melden Sie sich einfach bei: <b>") +
           contactLink() +
           QStringLiteral("</b>. <br><p><br>Unfortunately the selected language is not fully supported yet. "
                          "Please select your prefered language, to use for all untranslated text.<p>If you "
                          "want to <b>help</b> us <b>to translate</b> Fenko/Quarn into your favorite language "
                          "too, please contact: <b>") +
           contactLink() + QStringLiteral("</b>.");
}

} // namespace

LanguageDialog::LanguageDialog(bool withReglement, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" "));
    // No buttons in the title bar: the dialog ends by a choice or Escape.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto *layout = new QVBoxLayout(this);
    auto *group = new QButtonGroup(this);

    const QList<LanguageInfo> list = LanguageManager::languages(withReglement);
    if (list.isEmpty()) {
        layout->addWidget(new QLabel(
            QStringLiteral("Die <b>Sprachauswahl</b> konnte <b>nicht gefunden</b> werden!<br>Wahrscheinlich ist "
                           "die Installation fehlerhaft.<br><br>The needed <b>language information could not be "
                           "found</b>!<br>Your installation seems to be damaged."),
            this));
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        connect(ok, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(ok);
    } else {
        for (const LanguageInfo &info : list) {
            auto *button = new QPushButton(QIcon(info.flag), info.name, this);
            button->setIconSize(QSize(48, 32));
            // languageSelected reads this code back to find the chosen language.
            button->setProperty("LANG", info.code);
            group->addButton(button);
            layout->addWidget(button);
        }
    }
    // Also connected when the list is empty. The group then has no buttons, so the slot never
    // runs.
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &LanguageDialog::languageSelected);
}

void LanguageDialog::languageSelected(QAbstractButton *button)
{
    if (!button)
        return;
    const LanguageInfo *lang = LanguageManager::find(button->property("LANG").toString());
    // Stays a null string for a fully translated language, so setLanguage gets no second language
    // then.
    QString second;
    if (!lang->hasTranslation) {
        QMessageBox box(QMessageBox::Question, windowTitle(), invitationText(), QMessageBox::NoButton, this,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        auto *german = new QPushButton(QIcon(QStringLiteral("DE/flag.png")), QStringLiteral("Deutsch"), this);
        auto *english = new QPushButton(QIcon(QStringLiteral("GB/flag.png")), QStringLiteral("English"), this);
        box.addButton(german, QMessageBox::ActionRole);
        box.addButton(english, QMessageBox::ActionRole);
        // English stands in unless German was picked, also when the box was
        // closed without a choice.
        second = LumoPrompt::ask(&box) == german ? QStringLiteral("de") : QStringLiteral("gb");
    }
    LanguageManager::setLanguage(lang->code, second);
    // Runs after the language is set, also when the question box was dismissed.
    close();
}
