/*
 * Opens one of two bundled Cisco samples. It reads the sample interface-table workbook into the
 * session and shows it in an interface-table window, then loads the matching configuration text
 * into an analysis window. directory() gives the folder, which setDirectoryForTesting can
 * redirect, and filesOf gives the file names and OS type for each sample. Any failure, a thrown
 * std::exception included, shows the same single message, and whatever was done before it stays
 * done. installSampleCommands binds the two menu commands to openSample.
 */
#include "workbook/samplecommands.h"

#include "config/configwindows.h"
#include "connect/connectcommands.h"
#include "connect/tiftableform.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "platform/rtf/textcodec.h"
#include "platform/workbook/workbook.h"
#include "workbook/iftableworkbook.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <exception>

namespace {

// While not empty, this replaces the application's Example folder in directory(); setting it back
// to empty restores that folder.
QString s_testDirectory;

struct SampleFiles final
{
    const char *workbook;
    const char *configuration;
    const char *osType;
};

// Any sample other than Ios gets the CatOS files.
SampleFiles filesOf(SampleCommands::Sample sample)
{
    if (sample == SampleCommands::Sample::Ios)
        return {"Cisco_IOS_Interface_Table_Example.xls", "Cisco_IOS_Configuration_Example.txt", "IOS"};
    return {"Cisco_CATOS_Interface_Table_Example.xls", "Cisco_CATOS_Configuration_Example.txt",
            "CATOS"};
}

QString samplePath(const char *name)
{
    return QDir::toNativeSeparators(SampleCommands::directory() + QLatin1Char('/')
                                    + QLatin1String(name));
}

} // namespace

SampleCommands::SampleCommands(TMainForm &main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("SampleCommands"));
}

QString SampleCommands::directory()
{
    if (!s_testDirectory.isEmpty())
        return s_testDirectory;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Example");
}

void SampleCommands::setDirectoryForTesting(const QString &path)
{
    s_testDirectory = path;
}

void SampleCommands::openSample(Sample sample)
{
    const SampleFiles files = filesOf(sample);
    const auto failed = [this] {
        Messages::show(QStringLiteral("Sample file error or not exists."), Messages::Icon::None,
                       QString(), &m_main);
    };
    Session &s = session();
    try {
        const QString workbookPath = samplePath(files.workbook);
        const WorkbookReadResult read = readWorkbook(workbookPath);
        if (!read.ok())
            return failed();
        // The CatOS workbook is read by the shifted reader, which leaves column 6 empty and takes
        // the later columns one row and one column earlier.
        IfTableWorkbook::SheetTable table = sample == Sample::Catos
                                                ? IfTableWorkbook::catosTableFromSheet(read.sheet)
                                                : IfTableWorkbook::tableFromSheet(read.sheet);
        s.ifTable = std::move(table.table);
        s.ifCount = table.rows;
        // The workbook path names the device only while the table window opens; the configuration
        // path replaces it below.
        s.devSysName = workbookPath;
        // Sample tables always show neighbour columns, whatever the sheet held.
        s.showNbr = true;
        if (sample == Sample::Catos)
            s.devClass = DeviceClass::Router;
        // The table window opens before the configuration file is read, so a missing configuration
        // file leaves this window open.
        openIfTableForm(m_main);

        const QString configurationPath = samplePath(files.configuration);
        s.devSysName = configurationPath;
        s.devVendor = QStringLiteral("Cisco");
        s.devOsType = QLatin1String(files.osType);
        // The text is read before the analysis window is made, so a missing
        // file leaves no empty window behind.
        QFile file(configurationPath);
        if (!file.open(QIODevice::ReadOnly))
            return failed();
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return failed();
        // Decoded as a configuration document is: byte-order marks honoured,
        // UTF-8 when valid, else Windows-1252.
        const QString text = TextCodec::decode(bytes).text;
        if (!openConfigWindow(m_main, text))
            return failed();
    } catch (const std::exception &) {
        failed();
    }
}

void installSampleCommands(TMainForm &main)
{
    auto *commands = new SampleCommands(main);
    main.bind(CommandId::SampleIos, commands, [commands] { commands->openSample(SampleCommands::Sample::Ios); });
    main.bind(CommandId::SampleCatos, commands,
              [commands] { commands->openSample(SampleCommands::Sample::Catos); });
}
