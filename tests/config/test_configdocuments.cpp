// The configuration-document commands from the menus, toolbar and context
// menu: enabling, undo and redo, delete, fonts, find and replace, Save As in
// RTF (also read back by LibreOffice when it is installed) and printing.
#include "configfixture.h"

#include "config/configfinddialog.h"
#include "config/configdocumentfile.h"

#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {
// Offsets used below: "hostname " spans 0 to 8, the first "interface" starts at 15, since
// "hostname Core1\n" is 15 characters, and "interface Gi0/2" starts at 41.
const QByteArray IosConfig = "hostname Core1\n"
                             "interface Gi0/1\n"
                             " shutdown\n"
                             "interface Gi0/2\n"
                             " no shutdown\n"
                             "line vty 0 4\n"
                             "end\n";

// The anchor goes to from and the position to from + length, so the selected text is exactly
// length characters.
void select(QTextEdit *editor, int from, int length)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(from + length, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// Setting the position without KeepAnchor drops any selection and leaves a bare caret.
void caretAt(QTextEdit *editor, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
}
} // namespace

class TestConfigDocuments final : public QObject
{
    Q_OBJECT

    ConfigFixture f;

    // Every call writes the bytes to the same doc.txt in the fixture folder, overwriting the last
    // one, and opens it in a new window.
    TConfigFrm *openText(const QByteArray &bytes) { return f.open(f.write(u"doc.txt"_s, bytes)); }

    // Emitting aboutToShow runs the menu's enablers as when the user opens the menu, so enabled()
    // then reads the state they set.
    void showMenu(const char *caption)
    {
        Q_EMIT f.main->menu(QLatin1String(caption))->aboutToShow();
    }
    bool enabled(const char *caption) const { return f.main->action(QLatin1String(caption))->isEnabled(); }

private Q_SLOTS:
    void initTestCase() { f.setUp(); }
    void cleanupTestCase() { f.tearDown(); }
    void init() { Messages::startRecording(); }
    // Closing every window and hiding both dialogs leaves no active document, so each test starts
    // from the same state and its visibility checks see only what that test opened.
    void cleanup()
    {
        f.closeAll();
        f.commands->findDialog()->hide();
        f.commands->replaceDialog()->hide();
    }

    void menuEnabling()
    {
        // With no configuration window open, the File and Edit commands must all start disabled.
        QVERIFY(session().activeConfigFrm.isNull());
        showMenu("&File");
        QVERIFY(!enabled("Sa&ve Current Configuration Document As..."));
        QVERIFY(!enabled("&Print Current Configuration Document"));
        showMenu("&Edit");
        for (const char *caption : {"&Undo", "&Redo", "&Delete", "&Select All", "&Find...", "R&eplace", "Set F&onts..."})
            QVERIFY2(!enabled(caption), caption);
        // Commands without an active window do nothing.
        f.main->action(u"&Find..."_s)->setEnabled(true);
        f.main->action(u"&Find..."_s)->trigger();
        // Even with the action forced on, Find with no active window shows no dialog.
        QVERIFY(!f.commands->findDialog()->isVisible());

        TConfigFrm *frm = openText(IosConfig);
        showMenu("&File");
        QVERIFY(enabled("Sa&ve Current Configuration Document As..."));
        QVERIFY(enabled("&Print Current Configuration Document"));
        showMenu("&Edit");
        // A freshly opened document has nothing to undo or redo and no selection to delete.
        QVERIFY(!enabled("&Undo"));
        QVERIFY(!enabled("&Redo"));
        QVERIFY(!enabled("&Delete"));
        for (const char *caption : {"&Select All", "&Find...", "R&eplace", "Set F&onts..."})
            QVERIFY2(enabled(caption), caption);
        // Selecting "hostname" enables Delete, while Search Interface Table stays disabled even
        // with a selection.
        select(frm->myConf(), 0, 8);
        showMenu("&Edit");
        QVERIFY(enabled("&Delete"));
        QVERIFY(!enabled("Search &Interface Table"));
    }

    void undoRedoDelete()
    {
        TConfigFrm *frm = openText(IosConfig);
        QTextEdit *editor = frm->myConf();
        const QString original = frm->plainText();
        // Offset 15 is the first "interface", which the analysis colours pure blue.
        const QColor blue = ConfigFixture::colorAt(editor, 15);
        QCOMPARE(blue, QColor(0, 0, 255));
        select(editor, 0, 9); // "hostname "
        f.main->action(u"&Delete"_s)->trigger();
        // Deleting the nine characters "hostname " leaves the text starting at "Core1".
        QCOMPARE(frm->plainText(), original.mid(9));
        showMenu("&Edit");
        QVERIFY(enabled("&Undo"));
        f.main->action(u"&Undo"_s)->trigger();
        QCOMPARE(frm->plainText(), original);
        showMenu("&Edit");
        QVERIFY(enabled("&Redo"));
        f.main->action(u"&Redo"_s)->trigger();
        QCOMPARE(frm->plainText(), original.mid(9));
        // Undoing everything the user did keeps the analysis colours.
        f.main->action(u"&Undo"_s)->trigger();
        // Once the one user step is undone nothing more can be undone, so the analysis colouring
        // is not itself an undo step.
        QVERIFY(!editor->document()->isUndoAvailable());
        QCOMPARE(ConfigFixture::colorAt(editor, 15), blue);
    }

    void setFonts()
    {
        TConfigFrm *frm = openText(IosConfig);
        QFont chosen(u"DejaVu Sans Mono"_s, 14);
        // The hook replaces the font dialog. It returns the chosen font only when it was started
        // from the editor's font, so a wrong starting font gives no font and the comparisons below
        // fail.
        f.commands->hooks.fontDialog = [chosen](const QFont &current, QWidget *) {
            // Starts from the editor's font: Tahoma, 11 pixels high.
            return current.family() == u"Tahoma"_s && current.pixelSize() == 11 ? std::optional<QFont>(chosen)
                                                                                  : std::nullopt;
        };
        f.main->action(u"Set F&onts..."_s)->trigger();
        QCOMPARE(frm->myConf()->document()->defaultFont().family(), chosen.family());
        // The document keeps the chosen size as 14 points.
        QCOMPARE(frm->document().fontPointSize, 14.0);
    }

    void findNext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QList<int>>("found");
        // found lists the selection start of each successive Find Next. Here case is ignored, so
        // all three "ab" and "Ab" match.
        QTest::newRow("plain") << "ab Ab ab" << "ab" << false << false << QList<int>{0, 3, 6};
        QTest::newRow("match case") << "ab Ab ab" << "Ab" << true << false << QList<int>{3};
        // "vlans" at 5 is no whole word, so the matches are 0 and 11, since "vlan vlans " is 11
        // characters.
        QTest::newRow("whole word") << "vlan vlans vlan" << "vlan" << false << true << QList<int>{0, 11};
        // The next search starts one past the last match's start, so "aa" in "aaa" is found at 0
        // and again at 1.
        QTest::newRow("overlapping") << "aaa" << "aa" << false << false << QList<int>{0, 1};
        QTest::newRow("absent") << "abc" << "x" << false << false << QList<int>{};
    }
    void findNext()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QList<int>, found);
        TConfigFrm *frm = openText(text.toUtf8());
        QTextEdit *editor = frm->myConf();
        ConfigFindDialog *dialog = f.commands->findDialog();
        f.main->action(u"&Find..."_s)->trigger();
        QVERIFY(dialog->isVisible());
        dialog->setFindText(search);
        dialog->setMatchCase(matchCase);
        dialog->setWholeWord(wholeWord);
        // Each click selects the next match with the search's length, and no message appears until
        // the matches run out.
        for (int position : found) {
            dialog->findNextButton()->click();
            QCOMPARE(editor->textCursor().selectionStart(), position);
            QCOMPARE(editor->textCursor().selectedText().size(), search.size());
        }
        QVERIFY(Messages::recorded().isEmpty());
        // One more click finds nothing and records the end-of-document message once.
        dialog->findNextButton()->click();
        QCOMPARE(Messages::recorded(), QStringList{u"End of document reached."_s});
        // The failed search leaves the caret one past the last match's start.
        QVERIFY(!editor->textCursor().hasSelection());
        // For "overlapping" the last match starts at 1, so the caret ends at 2.
        if (!found.isEmpty())
            QCOMPARE(editor->textCursor().position(), found.last() + 1);
    }

    void findTakesSelectionAndRunsFromCaret()
    {
        TConfigFrm *frm = openText(IosConfig);
        QTextEdit *editor = frm->myConf();
        select(editor, 15, 9); // "interface"
        f.main->action(u"&Find..."_s)->trigger();
        // Opening Find takes the selected text as the search text.
        QCOMPARE(f.commands->findDialog()->findText(), u"interface"_s);
        // Position 20 lies inside the first "interface" (15 to 23), so searching from the caret
        // skips it and selects the one at 41.
        caretAt(editor, 20);
        f.commands->findDialog()->findNextButton()->click();
        QCOMPARE(editor->textCursor().selectionStart(), int(frm->plainText().indexOf(u"interface Gi0/2"_s)));
    }

    void replace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        // count is what replace-all returns, the number of replacements made.
        QTest::newRow("all") << "vlan 1\nvlan 2\nvlan 3" << "vlan" << "VLAN" << "VLAN 1\nVLAN 2\nVLAN 3" << 3;
        // Replaced text is not searched again, so "a" becomes "aa" exactly three times rather than
        // growing without end.
        QTest::newRow("replacement contains search") << "a a a" << "a" << "aa" << "aa aa aa" << 3;
        // In "xaaaay", "aa" matches at 1 and then at 3, so two replacements with nothing give
        // "xy".
        QTest::newRow("empty replacement") << "xaaaay" << "aa" << "" << "xy" << 2;
        QTest::newRow("none") << "abc" << "z" << "y" << "abc" << 0;
    }
    void replace()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QFETCH(int, count);
        TConfigFrm *frm = openText(text.toUtf8());
        ConfigFindDialog *dialog = f.commands->replaceDialog();
        f.main->action(u"R&eplace"_s)->trigger();
        QVERIFY(dialog->isVisible());
        dialog->setFindText(search);
        dialog->setReplaceText(with);
        // replaceNext(true) replaces all and ends with the end-of-document message, even when
        // nothing matched.
        QCOMPARE(f.commands->replaceNext(true), count);
        QCOMPARE(frm->plainText(), result);
        QCOMPARE(Messages::recorded(), QStringList{u"End of document reached."_s});
        // Replace-all is one step for undo.
        f.main->action(u"&Undo"_s)->trigger();
        // One Undo restores the whole original text.
        QCOMPARE(frm->plainText(), text);
    }

    void replaceButtonReplacesAnySelection()
    {
        TConfigFrm *frm = openText("one two one");
        ConfigFindDialog *dialog = f.commands->replaceDialog();
        select(frm->myConf(), 4, 3); // "two", not a match
        f.main->action(u"R&eplace"_s)->trigger();
        dialog->setFindText(u"one"_s);
        dialog->setReplaceText(u"1"_s);
        // Replace replaces whatever is selected, match or not, then selects the next "one" after
        // it, at 6 in "one 1 one".
        dialog->replaceButton()->click();
        // The selection was replaced and the next match is selected.
        QCOMPARE(frm->plainText(), u"one 1 one"_s);
        QCOMPARE(frm->myConf()->textCursor().selectionStart(), 6);
        // The second click replaces the selected "one" at 6, and with no match left the
        // end-of-document message follows.
        dialog->replaceButton()->click();
        QCOMPARE(frm->plainText(), u"one 1 1"_s);
        QCOMPARE(Messages::recorded(), QStringList{u"End of document reached."_s});
    }

    void saveAsWithoutExtensionAndReopen()
    {
        TConfigFrm *frm = openText(IosConfig);
        // The target has no extension; Save As writes exactly that path, adds no ".txt", and
        // writes RTF.
        const QString target = f.dir.filePath(u"saved-config"_s);
        f.commands->hooks.saveFileName = [target](QWidget *) { return target; };
        f.main->action(u"Sa&ve Current Configuration Document As..."_s)->trigger();
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(target + u".txt"_s));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("{\\rtf1"));
        file.close();
        // A copy taken before reopening, to compare colour runs with the document read back.
        const RtfDocument saved = frm->document();

        // Reopening the saved RTF gives a new window with the same text, colour runs, blue at 15
        // and caption.
        TConfigFrm *again = f.open(target);
        QVERIFY(again != frm);
        QCOMPARE(again->plainText(), frm->plainText());
        QCOMPARE(again->document().colorRuns, saved.colorRuns);
        QCOMPARE(ConfigFixture::colorAt(again->myConf(), 15), QColor(0, 0, 255));
        QCOMPARE(ConfigFixture::topCaptions(again).first(), u"Cisco IOS Configuration"_s);

        // The context menu's "Save As..." saves the same way; a failed save is reported.
        f.commands->hooks.saveFileName = [](QWidget *) { return u"/nonexistent/dir/x"_s; };
        // The popup menu's last action is its Save As; a path under a missing folder yields one
        // message naming that path.
        again->popupMenu()->actions().last()->trigger();
        QCOMPARE(Messages::recorded().size(), 1);
        QVERIFY(Messages::recorded().first().contains(u"/nonexistent/dir/x"_s));
    }

    // Every character of a plain-text configuration survives the editor,
    // Save As and reopening; only the line-end form may change.
    void textSurvivesOpenAndSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // These bytes are not valid UTF-8, so they are read as Windows-1252, and the CR LF line
        // ends come back as LF.
        QTest::newRow("windows-1252") << QByteArray("banner caf\xe9 x\xa0\x80\r\n\tinterface x\r\n")
                                      << u"banner caf\u00e9 x\u00a0\u20ac\n\tinterface x\n"_s;
        QTest::newRow("utf-8") << QByteArray("description \xce\xa9 \xf0\x9f\x98\x80 {\\}\n")
                               << u"description \u03a9 \U0001F600 {\\}\n"_s;
        // A byte-order mark followed by big-endian UTF-16. The explicit length 6 is needed because
        // the bytes hold zeros, which would end a plain C string.
        QTest::newRow("utf-16") << QByteArray("\xfe\xff\0h\0\n", 6) << u"h\n"_s;
    }
    void textSurvivesOpenAndSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        TConfigFrm *frm = openText(bytes);
        QCOMPARE(frm->plainText(), text);
        const QString target = f.dir.filePath(u"roundtrip.rtf"_s);
        f.commands->hooks.saveFileName = [target](QWidget *) { return target; };
        f.main->action(u"Sa&ve Current Configuration Document As..."_s)->trigger();
        TConfigFrm *again = f.open(target);
        QCOMPARE(again->plainText(), text);
    }

    // A document over the size limit is refused by its size before it is
    // read (a sparse file costs neither disk nor time); the new window
    // stays open and empty, as for any file that cannot be loaded.
    void largeDocumentRefusedUnread()
    {
        const QString path = f.write(u"huge.txt"_s, IosConfig);
        QFile file(path);
        // Resizing past the end makes a sparse file one byte over the limit, the smallest size
        // refused.
        QVERIFY(file.resize(ConfigDocumentFile::MaxFileSize + 1));
        TConfigFrm *frm = f.open(path);
        QVERIFY(frm);
        // The window exists but is empty, and one message gives both the limit and the path.
        QCOMPARE(frm->plainText(), QString());
        QCOMPARE(Messages::recorded().size(), 1);
        QVERIFY2(Messages::recorded().first().contains(u"more than the 4.0 MB a configuration document may have"_s),
                 qPrintable(Messages::recorded().first()));
        QVERIFY(Messages::recorded().first().contains(path));

        // At the limit the document is read.
        QVERIFY(file.resize(ConfigDocumentFile::MaxFileSize));
        const ConfigDocumentFile::Loaded loaded = ConfigDocumentFile::load(path);
        QCOMPARE(loaded.error, QString());
        QVERIFY(loaded.document.text.startsWith(u"hostname Core1\n"_s));
    }

    // Within the size limit, a document of more lines than the editor
    // shows in a moment is refused too, plain text and RTF alike.
    void documentOfTooManyLinesRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        const qsizetype lines = ConfigDocumentFile::MaxLines;
        // n newlines make n + 1 lines, so MaxLines - 1 newlines is exactly MaxLines lines and is
        // accepted, while MaxLines newlines is one line over.
        QTest::newRow("empty lines at the limit") << QByteArray(lines - 1, '\n') << false;
        QTest::newRow("one empty line more") << QByteArray(lines, '\n') << true;
        // CR LF pairs count as one line each, like LF.
        QTest::newRow("CR LF lines") << QByteArray("\r\n").repeated(lines) << true;
        // lines + 1 paragraph marks give lines + 2 lines, so the RTF counting is checked as well.
        QTest::newRow("RTF paragraphs") << "{\\rtf1\\ansi " + QByteArray("\\par ").repeated(lines + 1) + "x}" << true;
    }
    void documentOfTooManyLinesRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        const QString path = f.write(u"lines.txt"_s, bytes);
        const ConfigDocumentFile::Loaded loaded = ConfigDocumentFile::load(path);
        if (!refused) {
            QCOMPARE(loaded.error, QString());
            return;
        }
        QVERIFY2(loaded.error.contains(u"lines, more than the 200000 a configuration document may have"_s),
                 qPrintable(loaded.error));
        // A refused load carries an empty text along with its error.
        QVERIFY(loaded.document.text.isEmpty());
    }

    void savedColoursOpenInLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        // Skipped when soffice is not on the PATH.
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        openText(IosConfig);
        const QString target = f.dir.filePath(u"for-writer.rtf"_s);
        f.commands->hooks.saveFileName = [target](QWidget *) { return target; };
        f.main->action(u"Sa&ve Current Configuration Document As..."_s)->trigger();
        QProcess convert;
        // A profile inside the test folder keeps the headless conversion apart from any user's
        // LibreOffice profile.
        convert.start(soffice, {u"-env:UserInstallation=file://"_s + f.dir.filePath(u"lo-profile"_s), u"--headless"_s,
                                u"--convert-to"_s, u"html"_s, u"--outdir"_s, f.dir.filePath(u"html"_s), target});
        // Waits at most 120 seconds for the conversion.
        QVERIFY(convert.waitForFinished(120000));
        QFile html(f.dir.filePath(u"html/for-writer.html"_s));
        // If no HTML appeared, the converter's error output is shown.
        QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(QString::fromLocal8Bit(convert.readAllStandardError())));
        // Lower case, and the line breaks LibreOffice puts into its HTML
        // made single blanks again.
        const QString page = QString::fromUtf8(html.readAll()).toLower().simplified();
        QVERIFY2(page.contains(u"hostname core1"_s), qPrintable(page));
        // "interface" blue, "line" in its light blue.
        QVERIFY2(page.contains(u"#0000ff"_s), qPrintable(page.left(2000)));
        QVERIFY(page.contains(u"#007fff"_s));
    }

    void printToPdf()
    {
        openText(IosConfig);
        const QString pdf = f.dir.filePath(u"printed.pdf"_s);
        QString docName;
        // The hook stands in for the print dialog: it sends the output to a PDF file and accepts,
        // as a user confirming the dialog would.
        f.commands->hooks.printDialog = [pdf](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        f.main->action(u"&Print Current Configuration Document"_s)->trigger();
        // The print command names the print job.
        QCOMPARE(f.commands->printer().docName(), u"Print Configuration Document"_s);
        QVERIFY(Messages::recorded().isEmpty());
        // A non-empty PDF is all that is checked when pdftotext is missing.
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; only the PDF's presence was checked");
        QProcess text;
        // "-" makes pdftotext write the text to standard output.
        text.start(pdftotext, {pdf, u"-"_s});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(u"interface Gi0/2"_s), qPrintable(printed));
        QVERIFY(printed.contains(u"hostname Core1"_s));
    }

    void printCancelledAndSetup()
    {
        openText(IosConfig);
        bool setupShown = false;
        // A cancelled print dialog prints nothing and shows no message, and Print Setup calls its
        // own hook.
        f.commands->hooks.printDialog = [](QPrinter &, QWidget *) { return false; };
        f.commands->hooks.printSetupDialog = [&setupShown](QPrinter &, QWidget *) { setupShown = true; };
        f.main->action(u"&Print Current Configuration Document"_s)->trigger();
        QVERIFY(Messages::recorded().isEmpty());
        f.main->action(u"Print Setup"_s)->trigger();
        QVERIFY(setupShown);
    }

    void toolbarRunsCommands()
    {
        TConfigFrm *frm = openText(IosConfig);
        // The toolbar is found by its object name, and its buttons are named "button:" followed by
        // the command.
        QToolBar *bar = f.main->findChild<QToolBar *>(u"Toolbar"_s);
        QVERIFY(bar);
        select(frm->myConf(), 0, 8);
        // Triggering the Replace button opens the replace dialog, which takes the selected
        // "hostname" as its search text.
        for (QAction *a : bar->actions()) {
            if (a->objectName() == u"button:Replace"_s)
                a->trigger();
        }
        QVERIFY(f.commands->replaceDialog()->isVisible());
        QCOMPARE(f.commands->replaceDialog()->findText(), u"hostname"_s);
    }
};

QTEST_MAIN(TestConfigDocuments)
#include "test_configdocuments.moc"
