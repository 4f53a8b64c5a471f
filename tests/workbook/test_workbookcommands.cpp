// The workbook commands as a user drives them from the main window: saving
// and reopening each column layout, the used-range cases, Save As naming,
// Save and its enabling, Export into the desktop's spreadsheet, the errors,
// and the time a 1000-row table takes.
#include "platform/workbook/biffbuilder.h"
#include "platform/workbook/workbooktables.h"

#include "connect/iftablemodel.h"
#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "connect/tsnmpoptform.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "platform/desktopapps.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"
#include "core/filedialogs.h"
#include "workbook/workbookcommands.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMenu>
#include <QTableView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Exact text of the message a failed Export shows; exportWithoutSpreadsheet compares it whole, and
// saveAsCancelledOrFailing checks that a write failure does not show it.
const QString NoSpreadsheet = QStringLiteral("EXCEL is not installed on this machine.");
// Actions are looked up by their caption text through action(), so these must match the menu items
// exactly, ampersands included.
const char *const OpenCaption = "&Open Interface Table";
const char *const SaveCaption = "&Save Current Interface Table";
const char *const SaveAsCaption = "Save Current Interface Table &As...";
const char *const CloseCaption = "&Close Interface Table";
const char *const ExportCaption = "&Export to EXCEL";

// A device table of rows interfaces with every column filled, several
// addresses and neighbours in some cells.
IfTableColumns deviceTable(int rows)
{
    // Columns are indexed first and rows second, each column holding rows entries; the loop fills
    // every column but the address and neighbour ones for each row.
    IfTableColumns table = emptyIfTable(rows);
    for (int r = 0; r < rows; ++r) {
        table[IfColumn::PortName][size_t(r)] = QStringLiteral("Gi1/0/%1").arg(r + 1);
        // Rows 0, 3, 6 and so on are "down", all others "up".
        table[IfColumn::Status][size_t(r)] = r % 3 ? QStringLiteral("up") : QStringLiteral("down");
        table[IfColumn::Description][size_t(r)] = QStringLiteral("Desk %1 é").arg(r);
        table[IfColumn::Speed][size_t(r)] = QStringLiteral("1000000000");
        table[IfColumn::DuplexMode][size_t(r)] = QStringLiteral("FullDuplex");
        if (r % 4 == 1)
            table[IfColumn::IpAddress][size_t(r)] = QStringLiteral("10.%1.0.1\n10.%1.8.1").arg(r % 250);
        // Vlan numbers cycle through 10 to 14.
        table[IfColumn::VlanNo][size_t(r)] = QString::number(10 + r % 5);
        // Only even rows get neighbours, so odd rows leave those three columns empty; the
        // neighbour IP splits r across two octets, e.g. row 260 gives 10.99.1.10.
        if (r % 2 == 0) {
            table[IfColumn::NeighbourId][size_t(r)] = QStringLiteral("SW-%1\nSW-%1b").arg(r);
            table[IfColumn::NeighbourIp][size_t(r)] = QStringLiteral("10.99.%1.%2").arg(r / 250).arg(r % 250);
            table[IfColumn::NeighbourPort][size_t(r)] = QStringLiteral("Gi0/%1").arg(r % 48);
        }
    }
    // The result depends only on rows, so calling it again yields the same table; tests rely on
    // this to rebuild what was saved.
    return table;
}
} // namespace

// Fixture shared by all test functions: one main window and one set of dialog and desktop stubs
// are built once, and init() resets the per-test state before each function and data row.
class TestWorkbookCommands final : public QObject
{
    Q_OBJECT

    TMainForm *m_main = nullptr;
    // Every file a test writes lives in this folder, which is removed with the fixture.
    QTemporaryDir m_dir;
    // Consumed front first by the dialog stub; when the list runs out the stub answers an empty
    // string, which the commands treat as cancelled.
    QStringList m_answers; // the next answers of the file dialogs ("" cancels)
    QStringList m_dialogs; // "open:<title>:<filter>" or "save:..." for each dialog shown
    // Filled by the desktop opener stub, so Export can be checked without starting any
    // application.
    QStringList m_opened;  // files handed to the desktop
    // m_hasSpreadsheet drives the application query stub and m_openSucceeds the opener stub's
    // return value; init() sets both back to true.
    bool m_hasSpreadsheet = true;
    bool m_openSucceeds = true;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QAction *action(const char *caption) const { return m_main->action(QString::fromLatin1(caption)); }
    // Number of MDI sub-windows; openFile compares it before and after Open to tell whether a
    // window was added.
    int windowCount() const { return int(m_main->mdiArea()->subWindowList().size()); }
    // Null when nothing is active or the active window is not an interface table.
    TIfTableForm *activeTable() const { return qobject_cast<TIfTableForm *>(session().activeIfTable.data()); }
    // Emits the File menu's aboutToShow without showing the menu; the tests emit it before reading
    // the items' enabled state.
    void openFileMenu() { Q_EMIT m_main->menu(QStringLiteral("&File"))->aboutToShow(); }
    // Chooses a command as the user does: the menu opens, then the item.
    void choose(const char *menu, const char *caption)
    {
        // The menu's aboutToShow comes before trigger, as when a user opens the menu and clicks
        // the item.
        Q_EMIT m_main->menu(QString::fromLatin1(menu))->aboutToShow();
        action(caption)->trigger();
    }

    // Shows a table as a connection would.
    TIfTableForm *showDeviceTable(int rows, int devClass, bool showNbr)
    {
        // The session fields are set before openIfTableForm because the window is built from what
        // the session holds.
        Session &s = session();
        s.ifTable = deviceTable(rows);
        s.ifCount = rows;
        s.devClass = devClass;
        s.showNbr = showNbr;
        s.devSysName = QStringLiteral("device");
        // Returns the new window, which the later checks treat as the active table.
        return openIfTableForm(*m_main);
    }
    // Runs Open with the dialog answering file; the new window or none.
    TIfTableForm *openFile(const QString &file)
    {
        // Open is triggered directly, without the menu signal; the file name is queued as the
        // dialog's answer.
        const int before = windowCount();
        m_answers << file;
        action(OpenCaption)->trigger();
        // A failed Open adds no window, so this returns null; openErrors relies on that.
        return windowCount() > before ? activeTable() : nullptr;
    }
    // Queues chosen as the Save As answer and reports whether chosen plus ".xls" exists, e.g. "t"
    // checks for "t.xls"; saveAsAlwaysAppendsXls shows "table.xls" becoming "table.xls.xls".
    bool saveAs(const QString &chosen)
    {
        m_answers << chosen;
        choose("&File", SaveAsCaption);
        return QFileInfo::exists(chosen + QStringLiteral(".xls"));
    }
    // Walks grid rows 0 to rows + 1, the heading, each data row and one row beyond, and grid
    // columns 0 to 11, failing on the first cell that differs.
    static void compareGrids(const TIfTableForm *got, const TIfTableForm *expected, int rows)
    {
        for (int r = 0; r <= rows + 1; ++r)
            for (int c = 0; c <= 11; ++c)
                if (got->gridCell(r, c) != expected->gridCell(r, c))
                    QFAIL(qPrintable(QStringLiteral("grid (%1, %2): \"%3\", expected \"%4\"")
                                         .arg(r).arg(c).arg(got->gridCell(r, c), expected->gridCell(r, c))));
    }
    // Writes a workbook of rows x columns like a saved table: headings, row
    // numbers in column A, "r<r>c<c>" elsewhere.
    static void writeSheet(const QString &file, int rows, int columns)
    {
        // Row 0 gets "No." in column A and "r0c<c>" elsewhere; later rows get their number in
        // column A, e.g. writeSheet(f, 6, 3) gives row 2 as "2", "r2c1", "r2c2".
        WorkbookWriter writer;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                writer.setCell(r, c, c == 0 ? (r ? QString::number(r) : QStringLiteral("No."))
                                             : QStringLiteral("r%1c%2").arg(r).arg(c));
        QString error;
        QVERIFY2(writer.save(file, &error), qPrintable(error));
    }

private Q_SLOTS:
    // Runs once before all tests: builds and shows the main window, installs its commands and
    // replaces the file dialogs and desktop calls with stubs, so no test waits on user input or
    // starts another program.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_main = new TMainForm;
        // The table commands (Close among them) come with the connect area.
        installConnectCommands(*m_main, *new TSnmpOptForm(m_main));
        installWorkbookCommands(*m_main);
        m_main->resize(1200, 800);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        // Logs each dialog as kind, title and filter, e.g. "save:Save Interface Table As:Excel
        // files (*.xls)", then answers with the next queued name.
        FileDialogs::setHandlerForTesting([this](FileDialogs::Kind kind, const QString &title, const QString &filter) {
            m_dialogs << QStringLiteral("%1:%2:%3")
                             .arg(kind == FileDialogs::Kind::Open ? "open" : "save", title, filter);
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        });
        // A spreadsheet application is reported only for the Excel MIME type and only while
        // m_hasSpreadsheet is true.
        DesktopApps::setQueryForTesting([this](const QString &mime) {
            return m_hasSpreadsheet && mime == QLatin1String("application/vnd.ms-excel");
        });
        DesktopApps::setOpenerForTesting([this](const QString &file) {
            m_opened << file;
            return m_openSucceeds;
        });
    }
    void cleanupTestCase()
    {
        // The window goes first; the stubs are then replaced with empty functions, since the
        // installed lambdas capture this fixture.
        delete m_main;
        FileDialogs::setHandlerForTesting({});
        DesktopApps::setQueryForTesting({});
        DesktopApps::setOpenerForTesting({});
    }
    // Runs before each test function and each data row, because the session and main window
    // persist between them.
    void init()
    {
        // Tests compare Messages::recorded() with the messages expected from that test alone.
        Messages::startRecording();
        m_main->mdiArea()->closeAllSubWindows();
        // Processes queued deferred deletions so that windows closed here are destroyed before the
        // next test counts windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_answers.clear();
        m_dialogs.clear();
        m_opened.clear();
        m_hasSpreadsheet = true;
        m_openSucceeds = true;
        // The session is shared state; resetting these keeps one test's file name or neighbour
        // setting from changing the File menu enabling in the next.
        session().ifTableFile.clear();
        session().devClass = 0;
        session().showNbr = false;
    }

    // Each row gives the device class, whether neighbour columns are shown and the interface
    // count; the last row saves a table with no interfaces.
    void roundTrip_data()
    {
        QTest::addColumn<int>("devClass");
        QTest::addColumn<bool>("showNbr");
        QTest::addColumn<int>("rows");
        QTest::newRow("without neighbours") << 0 << false << 30;
        QTest::newRow("with neighbours") << 0 << true << 30;
        QTest::newRow("no interfaces") << 1 << true << 0;
    }
    void roundTrip()
    {
        QFETCH(int, devClass);
        QFETCH(bool, showNbr);
        QFETCH(int, rows);
        TIfTableForm *original = showDeviceTable(rows, devClass, showNbr);
        // A name without extension, different for each data row; Save As adds ".xls".
        const QString chosen = path(QStringLiteral("round-%1-%2").arg(devClass).arg(showNbr));
        QVERIFY(saveAs(chosen));
        // Exactly one dialog was shown, the Save As dialog with this title and filter.
        QCOMPARE(m_dialogs, QStringList{"save:Save Interface Table As:Excel files (*.xls)"});
        QCOMPARE(session().ifTableFile, chosen + ".xls");
        // The original is closed so that Open must add a new window; openFile only returns one
        // when the window count grows.
        original->close();

        TIfTableForm *reopened = openFile(chosen + ".xls");
        QVERIFY(reopened);
        QCOMPARE(Messages::recorded(), QStringList());
        QCOMPARE(session().ifCount, rows);
        QCOMPARE(session().showNbr, showNbr);
        QCOMPARE(session().ifTableFile, chosen + ".xls");
        // After Open the file path also stands in as the device's system name and appears in the
        // window title.
        QCOMPARE(session().devSysName, chosen + ".xls");
        QCOMPARE(reopened->windowTitle(), "Interface Table - " + chosen + ".xls");
        QCOMPARE(session().ifTableForm.data(), reopened);
        // Same grid as the window saved, line feeds included.
        TIfTableForm *expected = showDeviceTable(rows, devClass, showNbr);
        compareGrids(reopened, expected, rows);

        // And xlrd reads the same cells.
        QByteArray output;
        QString error;
        // dump_xlrd.py reads the workbook with xlrd and prints JSON; "cells" holds one array per
        // sheet row.
        QVERIFY2(runScript(QStringLiteral("dump_xlrd.py"), {chosen + ".xls"}, &output, &error), qPrintable(error));
        const QJsonArray cells = QJsonDocument::fromJson(output).object().value("cells").toArray();
        // One heading row plus one row per interface, so 1 for the empty table.
        QCOMPARE(cells.size(), rows + 1);
        // The inner bound is each row's own length as xlrd reports it, so only cells the reader
        // returns are compared.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c < cells.at(r).toArray().size(); ++c)
                QCOMPARE(cells.at(r).toArray().at(c).toString(), expected->gridCell(r, c));
    }

    // A router's table saved with neighbours comes back with the neighbour
    // columns one table column to the left.
    void routerNeighboursShiftLeft()
    {
        // The table is saved with neighbour columns for a router; after reopening, its neighbour
        // values sit in table columns 6 to 8 and column 9 is empty.
        showDeviceTable(12, DeviceClass::Router, true);
        const QString chosen = path(QStringLiteral("router"));
        QVERIFY(saveAs(chosen));
        // Regenerated rather than read from the session, because Open replaces the session's
        // table.
        const IfTableColumns saved = deviceTable(12);
        QVERIFY(openFile(chosen + ".xls"));
        const Session &s = session();
        QCOMPARE(s.ifCount, 12);
        QVERIFY(s.showNbr); // 10 used columns
        for (int r = 0; r < 12; ++r) {
            QCOMPARE(s.ifTable[6][size_t(r)], saved[IfColumn::NeighbourId][size_t(r)]);
            QCOMPARE(s.ifTable[7][size_t(r)], saved[IfColumn::NeighbourIp][size_t(r)]);
            QCOMPARE(s.ifTable[8][size_t(r)], saved[IfColumn::NeighbourPort][size_t(r)]);
            QCOMPARE(s.ifTable[9][size_t(r)], QString());
        }
    }

    // Each row gives how many sheet columns are written and whether Open should turn on neighbour
    // columns: 10 or 11 turn them on, fewer leave them off.
    void usedRange_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("showNbr");
        QTest::newRow("11 columns") << 11 << true;
        QTest::newRow("8 columns") << 8 << false;
        QTest::newRow("9 columns") << 9 << false;
        QTest::newRow("10 columns") << 10 << true;
        QTest::newRow("5 columns") << 5 << false;
        QTest::newRow("1 column") << 1 << false;
    }
    void usedRange()
    {
        QFETCH(int, columns);
        QFETCH(bool, showNbr);
        // Six sheet rows are a heading and five data rows, hence the expected count of 5.
        const QString file = path(QStringLiteral("range%1.xls").arg(columns));
        writeSheet(file, 6, columns);
        // Set to the opposite of the expected value, so the check shows Open sets it rather than
        // keeping it.
        session().showNbr = !showNbr;
        TIfTableForm *table = openFile(file);
        QVERIFY(table);
        const Session &s = session();
        QCOMPARE(s.ifCount, 5);
        QCOMPARE(s.showNbr, showNbr);
        QVERIFY(s.ifTable.size() >= size_t(IfColumn::Count));
        // Sheet column A, the row numbers, is not stored: table column i holds sheet column i + 1
        // and table row j sheet row j + 1, e.g. i = 2, j = 0 expects "r1c3"; columns past the
        // sheet's width stay empty.
        for (int i = 0; i < int(s.ifTable.size()); ++i)
            for (int j = 0; j < 5; ++j)
                QCOMPARE(s.ifTable[size_t(i)][size_t(j)],
                         i < columns - 1 ? QStringLiteral("r%1c%2").arg(j + 1).arg(i + 1) : QString());
        // The window shows what there is and leaves the rest empty.
        QCOMPARE(table->gridCell(5, 0), QStringLiteral("5"));
        // Grid row 5 is the last data row; with one sheet column only the row number is present.
        QCOMPARE(table->gridCell(5, 1), columns > 1 ? QStringLiteral("r5c1") : QString());
        QCOMPARE(table->gridCell(5, 10), columns == 11 ? QStringLiteral("r5c10") : QString());
    }

    void saveAsAlwaysAppendsXls()
    {
        // Only a table is needed; the file name typed in the dialog is what this test checks.
        showDeviceTable(3, 0, false);
        const QString chosen = path(QStringLiteral("table.xls"));
        QVERIFY(saveAs(chosen));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("table.xls.xls"))));
        QVERIFY(!QFileInfo::exists(chosen));
        QCOMPARE(session().ifTableFile, path(QStringLiteral("table.xls.xls")));
    }

    void saveAsCancelledOrFailing()
    {
        showDeviceTable(3, 0, false);
        // No answer is queued, so the dialog returns an empty string.
        choose("&File", SaveAsCaption); // no answer: cancelled
        QCOMPARE(session().ifTableFile, QString());
        // A file that cannot be written gives its real reason, not a
        // missing spreadsheet application.
        const QString target = path(QStringLiteral("no/such/folder/t"));
        QVERIFY(!saveAs(target));
        QCOMPARE(Messages::recorded().size(), 1);
        const QString shown = Messages::recorded().first();
        // The single message names the target with ".xls" added and differs from the
        // missing-spreadsheet text.
        QVERIFY2(shown.startsWith(QStringLiteral("Cannot save \"") + target + QStringLiteral(".xls\": "))
                     && shown != NoSpreadsheet,
                 qPrintable(shown));
        // A failed Save As leaves the session without a table file.
        QCOMPARE(session().ifTableFile, QString());
    }

    // A successful Open enables Save; a cancelled Open afterwards clears the table file and
    // disables Save while the window stays and Save As and Close stay enabled.
    void cancellingOpenEmptiesTheTableFile()
    {
        const QString file = path(QStringLiteral("cancel.xls"));
        writeSheet(file, 4, 8);
        QVERIFY(openFile(file));
        QCOMPARE(session().ifTableFile, file);
        openFileMenu();
        QVERIFY(action(SaveCaption)->isEnabled());

        const int windows = windowCount();
        // With no queued answer the Open dialog returns an empty string, which counts as
        // cancelled.
        action(OpenCaption)->trigger(); // cancelled
        QCOMPARE(m_dialogs.last(), QStringLiteral("open:Open Interface Table:Excel files (*.xls)"));
        QCOMPARE(session().ifTableFile, QString());
        QCOMPARE(windowCount(), windows);
        openFileMenu();
        QVERIFY(!action(SaveCaption)->isEnabled());
        QVERIFY(action(SaveAsCaption)->isEnabled());
        QVERIFY(action(CloseCaption)->isEnabled());
    }

    void fileMenuEnabling()
    {
        // With no table window, none of the three items is enabled.
        openFileMenu();
        QVERIFY(!action(CloseCaption)->isEnabled());
        QVERIFY(!action(SaveCaption)->isEnabled());
        QVERIFY(!action(SaveAsCaption)->isEnabled());
        // A table file name alone, with no window, still leaves Save disabled.
        session().ifTableFile = path(QStringLiteral("some.xls"));
        openFileMenu();
        QVERIFY(!action(SaveCaption)->isEnabled());

        // With a window but no table file, Close and Save As are enabled and Save is not.
        showDeviceTable(2, 0, false);
        session().ifTableFile.clear();
        openFileMenu();
        QVERIFY(action(CloseCaption)->isEnabled());
        QVERIFY(action(SaveAsCaption)->isEnabled());
        QVERIFY(!action(SaveCaption)->isEnabled());

        // Close closes the active table; nothing is active afterwards.
        choose("&File", CloseCaption);
        // Close may leave the window for deferred deletion; flushing it makes the window count
        // reliable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(windowCount(), 0);
        QVERIFY(!activeTable());
        openFileMenu();
        QVERIFY(!action(CloseCaption)->isEnabled());
    }

    // Each toolbar button is triggered with no table window shown; none may show a dialog, open a
    // file or show a message.
    void commandsWithoutTableDoNothing()
    {
        // The toolbar buttons run their commands whatever the menu shows.
        session().ifTableFile = path(QStringLiteral("some.xls"));
        for (const char *hint : {"Save current table", "Save current table as", "Export to excel"}) {
            // Buttons are found by their object name, "button:" followed by the hint text.
            auto *button = m_main->findChild<QAction *>(QStringLiteral("button:") + QLatin1String(hint));
            QVERIFY2(button, hint);
            button->trigger();
        }
        // Close is enabled by hand so that its trigger reaches the command even though no table is
        // active.
        action(CloseCaption)->setEnabled(true);
        action(CloseCaption)->trigger();
        QCOMPARE(m_dialogs, QStringList());
        QCOMPARE(m_opened, QStringList());
        QCOMPARE(Messages::recorded(), QStringList());
    }

    // Save writes the edited grid back, keeps what the workbook holds
    // beyond the table, and disables itself and its button.
    void saveWritesEditsBack()
    {
        const QString file = path(QStringLiteral("edit.xls"));
        writeSheet(file, 6, 11);
        {
            // A note beside the table that Save must not lose.
            const WorkbookReadResult read = readWorkbook(file);
            WorkbookWriter writer;
            for (int r = 0; r < read.sheet.rowCount(); ++r)
                for (int c = 0; c < read.sheet.columnCount(); ++c)
                    writer.setCell(r, c, read.sheet.cell(r, c));
            writer.setCell(2, 13, QStringLiteral("note"));
            QVERIFY(writer.save(file));
        }
        TIfTableForm *table = openFile(file);
        QVERIFY(table);
        QAction *button = m_main->findChild<QAction *>(QStringLiteral("button:Save current table"));
        QVERIFY(button);
        // Both are disabled first, so the checks after the key press show it was the typing that
        // enabled them.
        action(SaveCaption)->setEnabled(false);
        button->setEnabled(false);
        // Typing in the grid of a table from a workbook enables Save.
        table->grid()->setFocus();
        table->setCurrentGridCell(3, 2);
        QTest::keyClick(table->grid(), Qt::Key_Right);
        QVERIFY(action(SaveCaption)->isEnabled());
        QVERIFY(button->isEnabled());

        // Edits go through the model: one cell gets two lines, another is emptied.
        table->model()->setGridCell(3, 2, QStringLiteral("edited\nline two"));
        table->model()->setGridCell(4, 5, QString());
        action(SaveCaption)->trigger();
        QCOMPARE(Messages::recorded(), QStringList());
        QVERIFY(!action(SaveCaption)->isEnabled());
        QVERIFY(!button->isEnabled());

        // The file is read back directly to see what Save wrote.
        const WorkbookReadResult read = readWorkbook(file);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.sheet.cell(3, 2), QStringLiteral("edited\nline two"));
        QCOMPARE(read.sheet.cell(4, 5), QString());
        // An unedited cell at the table's far edge keeps its value.
        QCOMPARE(read.sheet.cell(5, 10), QStringLiteral("r5c10"));
        QCOMPARE(read.sheet.cell(2, 13), QStringLiteral("note"));
        // Grid column 11 is not part of a saved table; the sheet keeps its own.
        QCOMPARE(read.sheet.rowCount(), 6);
    }

    // Save never writes one table into the workbook of another: a table
    // that does not own the table file is saved under a new name.
    void saveOfAnotherTableAsksForAName()
    {
        // A table opened from owned.xls owns the file; showing a device table afterwards makes a
        // new active window while the session still names that file.
        const QString file = path(QStringLiteral("owned.xls"));
        writeSheet(file, 4, 11);
        QVERIFY(openFile(file));
        // The file's hash before and after shows that Save wrote nothing into it.
        const QByteArray before = fileHash(file);
        showDeviceTable(5, 0, true);
        QCOMPARE(session().ifTableFile, file);
        // No answer is queued, so the name dialog is cancelled.
        choose("&File", SaveCaption); // dialog cancelled
        QCOMPARE(m_dialogs.last().left(5), QStringLiteral("save:"));
        QCOMPARE(fileHash(file), before);
        // A cancelled name dialog leaves the session's file name as it was.
        QCOMPARE(session().ifTableFile, file);
    }

    void saveOfAVanishedWorkbookReportsIt()
    {
        // Save's re-read of the workbook fails once the file is gone; the test expects one message
        // naming the file and no file written in its place.
        const QString file = path(QStringLiteral("vanishing.xls"));
        writeSheet(file, 4, 8);
        QVERIFY(openFile(file));
        QVERIFY(QFile::remove(file));
        choose("&File", SaveCaption);
        QCOMPARE(Messages::recorded().size(), 1);
        QVERIFY2(Messages::recorded().first().contains(file), qPrintable(Messages::recorded().first()));
        QVERIFY(!QFileInfo::exists(file));
    }

    void saveNeverDropsOtherSheets()
    {
        // A workbook of two sheets, written by a third-party writer.
        const QString file = path(QStringLiteral("two-sheets.xls"));
        // The two-sheet workbook comes from xlwt run by a Python interpreter, so it is not
        // produced by the code under test.
        QProcess python;
        // Debian's xlwt is installed for the system interpreter, which a
        // python3 first on PATH (pyenv, a venv) may not be.
        python.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                      : QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, xlwt\n"
                                     "b = xlwt.Workbook()\n"
                                     "s = b.add_sheet('Table')\n"
                                     "for c, t in enumerate(['No.', 'Port Name', 'Status', 'Description', 'Speed',"
                                     " 'Duplex Mode', 'Ip Address', 'Vlan No.']): s.write(0, c, t)\n"
                                     "s.write(1, 0, 1); s.write(1, 1, 'Gi0/1')\n"
                                     "b.add_sheet('Notes').write(0, 0, 'keep me')\n"
                                     "b.save(sys.argv[1])\n"),
                      file});
        // Waits at most 20 seconds; a non-zero exit code fails with the interpreter's error
        // output.
        QVERIFY(python.waitForFinished(20000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QVERIFY(openFile(file));
        // Hash taken after Open, to compare with the file after the Save attempt.
        const QByteArray before = fileHash(file);

        // Save refuses a workbook of more than one sheet, shows one message saying so and offers
        // the name dialog, which returns empty here.
        choose("&File", SaveCaption); // the name dialog is cancelled
        QCOMPARE(Messages::recorded().size(), 1);
        QVERIFY(Messages::recorded().first().contains(QStringLiteral("more than one sheet")));
        QCOMPARE(m_dialogs.last().left(5), QStringLiteral("save:"));
        QCOMPARE(fileHash(file), before);
    }

    // Save rewrites a workbook another program made: the sheet keeps its
    // name and the numbers the table shows unchanged stay numbers; cell
    // formats (here a date) are not kept.
    void saveKeepsSheetNameAndNumbers()
    {
        // The script writes a sheet named "Core switch" with numbers in columns 0, 4 and 7 of rows
        // 1 and 2, a number with a date format at row 2 column 3 and a number at row 1 column 12,
        // outside the table.
        const QString file = path(QStringLiteral("numbers.xls"));
        QProcess python;
        python.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                      : QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, xlwt\n"
                                     "b = xlwt.Workbook()\n"
                                     "s = b.add_sheet('Core switch')\n"
                                     "for c, t in enumerate(['No.', 'Port Name', 'Status', 'Description', 'Speed',"
                                     " 'Duplex Mode', 'Ip Address', 'Vlan No.']): s.write(0, c, t)\n"
                                     "for r in (1, 2):\n"
                                     "    s.write(r, 0, r); s.write(r, 1, 'Gi0/%d' % r); s.write(r, 4, 1e9)\n"
                                     "    s.write(r, 7, 10 * r)\n"
                                     "s.write(2, 3, 45000.5, xlwt.easyxf(num_format_str='YYYY-MM-DD hh:mm'))\n"
                                     "s.write(1, 12, 2.5)\n"
                                     "b.save(sys.argv[1])\n"),
                      file});
        QVERIFY(python.waitForFinished(20000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // Only cell (2, 7) is edited, from 20 to "21"; all other cells go back unchanged.
        TIfTableForm *table = openFile(file);
        QVERIFY(table);
        table->model()->setGridCell(2, 7, QStringLiteral("21"));
        choose("&File", SaveCaption);
        QCOMPARE(Messages::recorded(), QStringList());

        QByteArray output;
        QString error;
        QVERIFY2(runScript(QStringLiteral("dump_xlrd.py"), {file}, &output, &error), qPrintable(error));
        const QJsonObject dump = QJsonDocument::fromJson(output).object();
        QCOMPARE(dump.value("name").toString(), QStringLiteral("Core switch"));
        const QJsonArray types = dump.value("types").toArray();
        const QJsonArray cells = dump.value("cells").toArray();
        // typeAt and valueAt read one cell's type code and value from the dump's parallel arrays.
        const auto typeAt = [&](int r, int c) { return types.at(r).toArray().at(c).toInt(); };
        const auto valueAt = [&](int r, int c) { return cells.at(r).toArray().at(c); };
        // xlrd's cell type codes for text and numbers, as dump_xlrd.py reports them.
        const int text = 1;
        const int number = 2;
        // Row numbers and speeds, shown but not edited, stay numeric in both rows.
        for (int r : {1, 2}) {
            QCOMPARE(typeAt(r, 0), number);
            QCOMPARE(valueAt(r, 0).toDouble(), double(r));
            QCOMPARE(typeAt(r, 1), text);
            QCOMPARE(typeAt(r, 4), number);
            QCOMPARE(valueAt(r, 4).toDouble(), 1e9);
        }
        QCOMPARE(typeAt(1, 7), number);
        QCOMPARE(valueAt(1, 7).toDouble(), 10.0);
        QCOMPARE(typeAt(2, 7), text); // edited, so now what the user typed
        QCOMPARE(valueAt(2, 7).toString(), QStringLiteral("21"));
        QCOMPARE(typeAt(2, 3), number); // was a date; the format is not kept
        QCOMPARE(valueAt(2, 3).toDouble(), 45000.5);
        QCOMPARE(typeAt(1, 12), number); // beyond the table
        QCOMPARE(valueAt(1, 12).toDouble(), 2.5);
        // And the table reads back as it was shown.
        const WorkbookReadResult read = readWorkbook(file);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.sheetName, QStringLiteral("Core switch"));
        QCOMPARE(read.sheet.cell(1, 4), QStringLiteral("1000000000"));
        QCOMPARE(read.sheet.cell(2, 3), QStringLiteral("45000.5"));
    }

    void openErrors_data()
    {
        // The columns are the file name in the temporary folder, the bytes to write and the
        // expected start of the one message.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "-": no file
        QTest::addColumn<QString>("message");    // the start of the one message shown

        // Text with a .xls name, an empty file and a three-byte file each fail to read.
        QTest::newRow("not a workbook") << "text.xls" << QByteArray("Port;Status\nGi0/1;up\n") << "Cannot read";
        QTest::newRow("empty file") << "empty.xls" << QByteArray() << "Cannot read";
        QTest::newRow("truncated") << "cut.xls" << QByteArray("cut") << "Cannot read";
        // Ordinary failures give their reason, not a missing spreadsheet.
        QTest::newRow("missing file") << "missing.xls" << QByteArray("-") << "Cannot read";
        QTest::newRow("a folder") << "folder.xls" << QByteArray("-") << "Cannot read";
        // A damaged workbook that once took the program down.
        using namespace BiffBuilder;
        // A sheet stream with its dimensions, two ROW records and one shared-string label;
        // BiffBuilder::file wraps it with a shared-string table holding "No.".
        QByteArray sheet = dimensions(0, 2, 0, 3) + rowRecord(0, 3) + rowRecord(1, 3) + labelSst(0, 0, 0);
        // The record is found by searching for its own encoding, so the bytes changed below are
        // relative to its start.
        const qsizetype row = sheet.indexOf(rowRecord(0, 3));
        sheet[row] = 0x00; // ROW -> DIMENSIONS
        sheet[row + 2] = 0x00; // of no length
        QTest::newRow("ROW record turned into an empty DIMENSIONS record")
            << "damaged.xls" << BiffBuilder::file(stream(sst({"No."}), {sheet})) << "Cannot read";
    }
    void openErrors()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString file = path(name);
        // Sets the case up: the folder row makes a folder, "cut" writes a 40 by 11 sheet and cuts
        // it to half its size, other rows write their bytes, and "-" writes nothing.
        if (name == QLatin1String("folder.xls")) {
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        } else if (content == "cut") {
            writeSheet(file, 40, 11);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        } else if (content != "-") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // A table is shown first, so the test can check that the failed Open leaves it active with
        // its 3 interfaces.
        TIfTableForm *shown = showDeviceTable(3, 0, false);
        // Hashed before and compared after, so reading the file must not change it.
        const QByteArray before = fileHash(file);
        QVERIFY(!openFile(file));
        QCOMPARE(Messages::recorded().size(), 1);
        // The one message must start with the row's text and name the file.
        QVERIFY2(Messages::recorded().first().startsWith(message), qPrintable(Messages::recorded().first()));
        QVERIFY2(Messages::recorded().first().contains(file), qPrintable(Messages::recorded().first()));
        // Nothing changed, and Save cannot write the open table over the file.
        QCOMPARE(session().ifTableFile, QString());
        QCOMPARE(session().ifCount, 3);
        QCOMPARE(activeTable(), shown);
        QCOMPARE(fileHash(file), before);
    }

    // Each row gives the device class, the neighbour setting and the column count the exported
    // sheet should have: 8 without neighbours, 11 with, a router included.
    void exportTable_data()
    {
        QTest::addColumn<int>("devClass");
        QTest::addColumn<bool>("showNbr");
        QTest::addColumn<int>("columns");
        QTest::newRow("without neighbours") << 0 << false << 8;
        QTest::newRow("with neighbours") << 0 << true << 11;
        QTest::newRow("router with neighbours") << 2 << true << 11;
    }
    void exportTable()
    {
        QFETCH(int, devClass);
        QFETCH(bool, showNbr);
        QFETCH(int, columns);
        TIfTableForm *table = showDeviceTable(20, devClass, showNbr);
        // Export is on the Analysis menu; with the stubs in place the written file is only
        // recorded in m_opened.
        choose("&Analysis", ExportCaption);
        QCOMPARE(Messages::recorded(), QStringList());
        QCOMPARE(m_opened.size(), 1);
        const QString file = m_opened.first();
        // The exported file is written under the system's temporary folder.
        QVERIFY(file.startsWith(QDir::tempPath()));

        QByteArray output;
        QString error;
        QVERIFY2(runScript(QStringLiteral("dump_xlrd.py"), {file}, &output, &error), qPrintable(error));
        const QJsonObject dump = QJsonDocument::fromJson(output).object();
        // The sheet has the expected columns and one row more than the interfaces for the heading.
        QCOMPARE(dump.value("ncols").toInt(), columns);
        QCOMPARE(dump.value("nrows").toInt(), session().ifCount + 1);
        // dump_xlrd.py reports the wrap settings it found; exactly one value, true, is expected.
        QCOMPARE(dump.value("wrapped").toArray(), QJsonArray{true});
        const QJsonArray cells = dump.value("cells").toArray();
        // Every exported cell matches what the window shows, headings included.
        for (int r = 0; r <= 20; ++r)
            for (int c = 0; c < columns; ++c)
                QCOMPARE(cells.at(r).toArray().at(c).toString(), table->gridCell(r, c));
        // Removes the folder holding the exported file once it has been checked.
        QDir(QFileInfo(file).path()).removeRecursively();
    }

    // The table shown earlier is exported as its window shows it, not as
    // the session's later count and neighbour option describe.
    void exportOfAnEarlierTable()
    {
        // The earlier table has 7 rows with neighbours; the later one has 3 without and leaves the
        // session's count and option describing it.
        TIfTableForm *earlier = showDeviceTable(7, 0, true);
        showDeviceTable(3, 0, false);
        // Making the earlier window active again is what the export then uses.
        session().activeIfTable = earlier;
        choose("&Analysis", ExportCaption);
        QCOMPARE(m_opened.size(), 1);
        const WorkbookReadResult read = readWorkbook(m_opened.first());
        QVERIFY2(read.ok(), qPrintable(read.error));
        // Heading plus the earlier table's 7 rows, and its 11 columns with neighbours.
        QCOMPARE(read.sheet.rowCount(), 8);
        QCOMPARE(read.sheet.columnCount(), 11);
        QDir(QFileInfo(m_opened.first()).path()).removeRecursively();
    }

    void exportWithoutSpreadsheet_data()
    {
        // In both rows the opener fails; "registered" says whether the application query finds
        // one, and "opened" how many times the opener is then called.
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("opened");
        QTest::newRow("no application registered") << false << 0;
        QTest::newRow("application fails to start") << true << 1;
    }
    void exportWithoutSpreadsheet()
    {
        QFETCH(bool, registered);
        QFETCH(int, opened);
        m_hasSpreadsheet = registered;
        // Only the query differs between rows: without an application the file is never handed
        // over, with one it is handed over once and fails.
        m_openSucceeds = false;
        showDeviceTable(4, 0, false);
        choose("&Analysis", ExportCaption);
        // Both cases end in the single missing-spreadsheet message.
        QCOMPARE(Messages::recorded(), QStringList{NoSpreadsheet});
        QCOMPARE(m_opened.size(), opened);
        // Removes any export folder left by a call to the opener.
        for (const QString &file : std::as_const(m_opened))
            QDir(QFileInfo(file).path()).removeRecursively();
    }

    // Saves and reopens a 1000-row table with neighbour columns.
    void benchmarkThousandRows()
    {
        // Times Save As, Open and Save of the same 1000-row table separately.
        TIfTableForm *original = showDeviceTable(1000, 0, true);
        const QString chosen = path(QStringLiteral("bench"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(saveAs(chosen));
        // restart returns the time since start and starts timing Open.
        const qint64 saveMs = timer.restart();
        TIfTableForm *reopened = openFile(chosen + ".xls");
        const qint64 openMs = timer.elapsed();
        QVERIFY(reopened);
        QCOMPARE(session().ifCount, 1000);
        // The original window stays open here and serves as the reference grid.
        compareGrids(reopened, original, 1000);
        // Save reads the workbook again and writes it back.
        reopened->model()->setGridCell(1000, 3, QStringLiteral("edited"));
        timer.restart();
        choose("&File", SaveCaption);
        const qint64 resaveMs = timer.elapsed();
        QCOMPARE(Messages::recorded(), QStringList());
        QCOMPARE(readWorkbook(chosen + ".xls").sheet.cell(1000, 3), QStringLiteral("edited"));
        qInfo("1000 rows with neighbours: Save As %lld ms, Open %lld ms, Save %lld ms", saveMs, openMs,
              resaveMs);
        // Each step must finish in under five seconds.
        QVERIFY2(saveMs < 5000 && openMs < 5000 && resaveMs < 5000, "far slower than expected");
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestWorkbookCommands)
#include "test_workbookcommands.moc"
