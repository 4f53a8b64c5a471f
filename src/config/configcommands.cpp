/*
 * Carries out the configuration-document commands of the main window: opening a file and choosing
 * its type, saving, printing, editing, fonts, and find and replace. ConfigCommands is a child of
 * the main window, created by installConfigCommands, which binds each command id to a member and
 * registers updateEnabling to set the menu states. Every editing command works on the editor of
 * the window held in session().activeConfigFrm and does nothing when there is none. Dialogs and
 * file choosers are reached only through the hooks set in the constructor, which can be
 * reassigned. The find and replace dialogs are kept for the whole run.
 */
#include "config/configcommands.h"

#include "config/configdocumentfile.h"
#include "config/configfinddialog.h"
#include "config/configwindows.h"
#include "config/tconfassist.h"
#include "config/tconfigfrm.h"
#include "config/tdoctypeform.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"

#include <QAction>
#include <QFontDialog>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// The one printer is shared by print and printSetup, so page settings chosen in setup carry over
// to later prints.
ConfigCommands::ConfigCommands(TMainForm &main)
    : QObject(&main), m_main(main), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // configCommands() looks this object up by this name among the main window's direct children,
    // so the two names must match.
    setObjectName(QStringLiteral("ConfigCommands"));
    // Callers treat an empty path as a cancelled choice and stop.
    hooks.openFileName = [](QWidget *parent) {
        return FileDialogs::openFileName(parent, QStringLiteral("Open Configuration Document"), QString());
    };
    hooks.saveFileName = [](QWidget *parent) {
        return FileDialogs::saveFileName(parent, QStringLiteral("Save Configuration As"),
                                         QStringLiteral("Text files (*.txt)"));
    };
    // Returns the dialog's result code; callers proceed only on QDialog::Accepted.
    hooks.execDialog = [](QDialog &dialog) { return dialog.exec(); };
    hooks.printDialog = [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    hooks.printSetupDialog = [](QPrinter &printer, QWidget *parent) {
        QPageSetupDialog dialog(&printer, parent);
        dialog.exec();
    };
    // Gives nullopt when the font dialog is cancelled, so setFonts leaves the font as it was.
    hooks.fontDialog = [](const QFont &current, QWidget *parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, parent);
        if (!ok)
            return std::nullopt;
        return font;
    };

    // Created once and kept for the run, so their contents survive between uses.
    m_docType = new TDocTypeForm(&m_main);
    m_confAssist = new TConfAssist(&m_main);
    m_findDialog = new ConfigFindDialog(false, &m_main);
    m_replaceDialog = new ConfigFindDialog(true, &m_main);
    connect(m_findDialog, &ConfigFindDialog::findNextRequested, this, [this] { findNext(*m_findDialog); });
    connect(m_replaceDialog, &ConfigFindDialog::findNextRequested, this, [this] { findNext(*m_replaceDialog); });
    connect(m_replaceDialog, &ConfigFindDialog::replaceRequested, this, [this](bool all) { replaceNext(all); });
}

ConfigCommands::~ConfigCommands() = default;

TConfigFrm *ConfigCommands::activeFrm() const
{
    // Null when the session holds no window or one that is not a TConfigFrm, which turns every
    // command below into a no-op.
    return qobject_cast<TConfigFrm *>(session().activeConfigFrm.data());
}

QTextEdit *ConfigCommands::activeEditor() const
{
    TConfigFrm *frm = activeFrm();
    return frm ? frm->myConf() : nullptr;
}

void ConfigCommands::openDocument()
{
    const QString path = hooks.openFileName(&m_main);
    if (path.isEmpty())
        return;
    // Kept in a member so docTypeChosen can read it after the type dialog; a cancelled type dialog
    // opens nothing but leaves the path stored.
    m_openedPath = path;
    if (hooks.execDialog(*m_docType) != QDialog::Accepted)
        return;
    docTypeChosen(m_docType->typeIndex());
}

void ConfigCommands::docTypeChosen(int type)
{
    Session &s = session();
    s.devSysName = m_openedPath;
    // For the other type, the path goes to the assistant and openUserDocument through
    // session().confDocFile, and no window opens unless the assistant is accepted.
    if (type == TDocTypeForm::OtherType) {
        s.devVendor.clear();
        s.confDocFile = m_openedPath;
        if (hooks.execDialog(*m_confAssist) == QDialog::Accepted)
            openUserDocument();
        return;
    }
    // Other documents are read as Cisco IOS first; runAnalysisPasses depends on devOsType, as the
    // CatOS rerun below shows.
    s.ifCount = 1000;
    s.devVendor = QStringLiteral("Cisco");
    s.devOsType = QStringLiteral("IOS");
    TConfigFrm *frm = createConfigWindow(m_main);
    if (frm->loadFile(m_openedPath)) {
        runAnalysisPasses(*frm);
        // Only the root: no IOS section, so analyse it as CatOS instead.
        if (frm->treeNodeCount() == 1) {
            s.devOsType = QStringLiteral("CATOS");
            runAnalysisPasses(*frm);
        }
    }
    // Reached whether or not the file loaded, so the window is finished in both cases.
    finishConfigWindow(*frm);
}

void ConfigCommands::openUserDocument()
{
    TConfigFrm *frm = createConfigWindow(m_main);
    if (frm->loadFile(session().confDocFile))
        runAnalysisPasses(*frm);
    finishConfigWindow(*frm);
}

void ConfigCommands::saveAs()
{
    TConfigFrm *frm = activeFrm();
    if (!frm)
        return;
    const QString path = hooks.saveFileName(&m_main);
    if (path.isEmpty())
        return;
    // An empty string means the save succeeded.
    const QString error = ConfigDocumentFile::save(path, frm->document());
    if (!error.isEmpty())
        Messages::show(error, Messages::Icon::Critical, QString(), &m_main);
}

void ConfigCommands::print()
{
    QTextEdit *editor = activeEditor();
    if (!editor)
        return;
    if (!hooks.printDialog(*m_printer, &m_main))
        return;
    m_printer->setDocName(QStringLiteral("Print Configuration Document"));
    // The whole document, whatever range the dialog offered or an earlier
    // print left in the printer.
    m_printer->setPrintRange(QPrinter::AllPages);
    // Clears any page range so that AllPages really covers every page.
    m_printer->setFromTo(0, 0);
    editor->document()->print(m_printer.get());
    // The printer's state after print() is the only failure signal checked here.
    if (m_printer->printerState() == QPrinter::Error)
        Messages::show(QStringLiteral("Printing failed."), Messages::Icon::Critical, QString(), &m_main);
}

void ConfigCommands::printSetup()
{
    hooks.printSetupDialog(*m_printer, &m_main);
}

void ConfigCommands::undo()
{
    if (QTextEdit *editor = activeEditor())
        editor->undo();
}

void ConfigCommands::redo()
{
    if (QTextEdit *editor = activeEditor())
        editor->redo();
}

void ConfigCommands::deleteSelection()
{
    if (QTextEdit *editor = activeEditor()) {
        // Without a selection removeSelectedText changes nothing; the cursor is set back so the
        // editor holds the updated cursor.
        QTextCursor cursor = editor->textCursor();
        cursor.removeSelectedText();
        editor->setTextCursor(cursor);
    }
}

void ConfigCommands::selectAll()
{
    if (QTextEdit *editor = activeEditor()) {
        editor->setFocus();
        editor->selectAll();
    }
}

void ConfigCommands::setFonts()
{
    QTextEdit *editor = activeEditor();
    if (!editor)
        return;
    if (const std::optional<QFont> font = hooks.fontDialog(editor->document()->defaultFont(), &m_main)) {
        editor->setFont(*font);
        // The document's default font is set too, because the next font dialog opens with
        // defaultFont().
        editor->document()->setDefaultFont(*font);
    }
}

void ConfigCommands::showFindDialog(ConfigFindDialog *dialog)
{
    QTextEdit *editor = activeEditor();
    if (!editor)
        return;
    // The current selection becomes the search text, so an empty selection clears the dialog's
    // field.
    dialog->setFindText(editor->textCursor().selectedText());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void ConfigCommands::find()
{
    showFindDialog(m_findDialog);
}

void ConfigCommands::replace()
{
    showFindDialog(m_replaceDialog);
}

bool ConfigCommands::findNext(ConfigFindDialog &dialog)
{
    // On a miss the end message is shown here; replaceNext calls findNextQuietly instead so it can
    // show the message later.
    if (findNextQuietly(dialog))
        return true;
    showEndOfDocument(dialog);
    return false;
}

void ConfigCommands::showEndOfDocument(ConfigFindDialog &dialog)
{
    // No message when the config window has gone in the meantime.
    if (activeEditor())
        Messages::show(QStringLiteral("End of document reached."), Messages::Icon::None, QString(), &dialog);
}

bool ConfigCommands::findNextQuietly(ConfigFindDialog &dialog)
{
    QTextEdit *editor = activeEditor();
    if (!editor)
        return false;
    QTextDocument::FindFlags flags;
    if (dialog.matchCase())
        flags |= QTextDocument::FindCaseSensitively;
    if (dialog.wholeWord())
        flags |= QTextDocument::FindWholeWords;
    // Step past the current match so it is not found again.
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        // Example: a match selected at 10 to 14 moves the cursor to 11, and the search starts
        // there. This collapses the selection, so when nothing further is found the previous match
        // is no longer selected.
        cursor.setPosition(cursor.selectionStart() + 1);
        editor->setTextCursor(cursor);
    }
    const QString text = dialog.findText();
    // An empty search text counts as not found, so the end message appears.
    const QTextCursor found = text.isEmpty() ? QTextCursor()
                                             : editor->document()->find(text, cursor.position(), flags);
    if (found.isNull())
        return false;
    // The selection shows while the dialog keeps the keyboard focus.
    editor->setTextCursor(found);
    return true;
}

int ConfigCommands::replaceNext(bool all)
{
    // Replaces the editor's selection, normally the match the last search selected, then selects
    // the next match; returns how many texts were replaced.
    QTextEdit *editor = activeEditor();
    if (!editor)
        return 0;
    int replaced = 0;
    bool atEnd = false;
    // A replace-all is one step for undo. The end message waits until the
    // edit block is closed, so the editor shows the replacements behind it.
    QTextCursor block(editor->document());
    block.beginEditBlock();
    // With all false the loop runs once: one replacement and one search. With nothing selected on
    // entry, the first round only searches.
    while (true) {
        QTextCursor cursor = editor->textCursor();
        if (cursor.hasSelection()) {
            cursor.insertText(m_replaceDialog->replaceText());
            editor->setTextCursor(cursor);
            ++replaced;
        }
        // Each round searches only after the text just inserted, so the
        // loop ends even when the replacement contains the search text.
        if (!findNextQuietly(*m_replaceDialog)) {
            atEnd = true;
            break;
        }
        if (!all)
            break;
    }
    block.endEditBlock();
    if (atEnd)
        showEndOfDocument(*m_replaceDialog);
    return replaced;
}

void ConfigCommands::updateEnabling()
{
    // When editor is null, the && short-circuits, so the editor's document is never touched.
    QTextEdit *editor = activeEditor();
    const bool config = editor != nullptr;
    auto enable = [this](CommandId id, bool on) { m_main.command(id)->setEnabled(on); };
    enable(CommandId::SaveConfigDocumentAs, config);
    enable(CommandId::PrintConfigDocument, config);
    enable(CommandId::Undo, config && editor->document()->isUndoAvailable());
    enable(CommandId::Redo, config && editor->document()->isRedoAvailable());
    enable(CommandId::Delete, config && editor->textCursor().hasSelection());
    for (CommandId id : {CommandId::SelectAll, CommandId::Find, CommandId::Replace, CommandId::SetFonts})
        enable(id, config);
}

void installConfigCommands(TMainForm &main)
{
    // Parented to the main window, which owns it for the rest of the run.
    auto *commands = new ConfigCommands(main);
    // Wraps a member pointer so each command id calls that member on this single instance.
    auto bind = [&main, commands](CommandId id, void (ConfigCommands::*command)()) {
        main.bind(id, commands, [commands, command] { (commands->*command)(); });
    };
    bind(CommandId::OpenConfigDocument, &ConfigCommands::openDocument);
    bind(CommandId::SaveConfigDocumentAs, &ConfigCommands::saveAs);
    bind(CommandId::PrintConfigDocument, &ConfigCommands::print);
    bind(CommandId::PrintSetup, &ConfigCommands::printSetup);
    bind(CommandId::Undo, &ConfigCommands::undo);
    bind(CommandId::Redo, &ConfigCommands::redo);
    bind(CommandId::Delete, &ConfigCommands::deleteSelection);
    bind(CommandId::SelectAll, &ConfigCommands::selectAll);
    bind(CommandId::Find, &ConfigCommands::find);
    bind(CommandId::Replace, &ConfigCommands::replace);
    bind(CommandId::SetFonts, &ConfigCommands::setFonts);
    // Applied after the main window's own rules, so these win.
    main.addMenuEnabler(commands, [commands] { commands->updateEnabling(); });
}

ConfigCommands *configCommands(const TMainForm &main)
{
    // Null if installConfigCommands has not run for this main window.
    return main.findChild<ConfigCommands *>(QStringLiteral("ConfigCommands"), Qt::FindDirectChildrenOnly);
}
