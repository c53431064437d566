/*
 * Stores on each menu entry, as dynamic properties, either a menu id or a translation context,
 * source and suffix, and writeText() rebuilds the text from them. byId() and bySource() set the
 * properties and write the text at once; retranslate() walks a menu and its submenus and rewrites
 * every entry. A submenu is handled through its menuAction(), whose text Qt shows as the submenu's
 * title.
 */
#include "MenuLanguage.h"

#include "MenuText.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// Kept on the entry itself, so that it goes with the entry.
const char IdKey[] = "menuLanguageId";
const char ContextKey[] = "menuLanguageContext";
const char SourceKey[] = "menuLanguageSource";
const char SuffixKey[] = "menuLanguageSuffix";

void writeText(QAction *entry)
{
    const QVariant id = entry->property(IdKey);
    if (id.isValid()) {
        entry->setText(MenuText::of(id.toInt()));
        return;
    }
    const QByteArray source = entry->property(SourceKey).toByteArray();
    // An entry that neither setter ever touched has no source and keeps its text.
    if (source.isNull())
        return;
    const QByteArray context = entry->property(ContextKey).toByteArray();
    entry->setText(QCoreApplication::translate(context.constData(), source.constData()) +
                   entry->property(SuffixKey).toString());
}

} // namespace

QAction *MenuLanguage::byId(QAction *entry, int id)
{
    entry->setProperty(IdKey, id);
    writeText(entry);
    return entry;
}

QMenu *MenuLanguage::byId(QMenu *submenu, int id)
{
    byId(submenu->menuAction(), id);
    return submenu;
}

QAction *MenuLanguage::bySource(QAction *entry, const char *context, const char *source, const QString &suffix)
{
    // The id must be cleared, because writeText() checks it first; otherwise an entry once set by
    // byId() would keep showing the id's text.
    entry->setProperty(IdKey, QVariant());
    entry->setProperty(ContextKey, QByteArray(context));
    entry->setProperty(SourceKey, QByteArray(source));
    entry->setProperty(SuffixKey, suffix);
    writeText(entry);
    return entry;
}

QMenu *MenuLanguage::bySource(QMenu *submenu, const char *context, const char *source, const QString &suffix)
{
    bySource(submenu->menuAction(), context, source, suffix);
    return submenu;
}

void MenuLanguage::retranslate(QMenu *menu)
{
    if (!menu)
        return;
    const QList<QAction *> entries = menu->actions();
    for (QAction *entry : entries) {
        writeText(entry);
        retranslate(entry->menu());
    }
}
