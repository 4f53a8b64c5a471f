#include "config/configdocumentfile.h"

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/rtf/textcodec.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

} // namespace

bool ConfigDocumentFile::isRtf(const QByteArray &bytes)
{
    // Word processors may put a byte-order mark or blanks before the group.
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    while (!view.isEmpty() && (view.front() == ' ' || view.front() == '\r' || view.front() == '\n'
                               || view.front() == '\t'))
        view = view.sliced(1);
    return view.startsWith("{\\rtf");
}

ConfigDocumentFile::Loaded ConfigDocumentFile::fromBytes(const QByteArray &bytes)
{
    Loaded loaded;
    if (isRtf(bytes)) {
        RtfReadResult result = RtfReader::read(bytes);
        loaded.rich = true;
        if (!result.ok()) {
            loaded.error = result.error;
            return loaded;
        }
        loaded.document = std::move(result.document);
        return loaded;
    }
    loaded.document.text = TextCodec::decode(bytes).text;
    return loaded;
}

ConfigDocumentFile::Loaded ConfigDocumentFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Loaded loaded;
        loaded.error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return loaded;
    }
    const auto tooLarge = [&](qint64 size) {
        Loaded refused;
        refused.error = QStringLiteral("Cannot open file \"%1\". It has %2 MB, more than the %3 MB a "
                                       "configuration document may have.")
                            .arg(path, megabytes(size), megabytes(MaxFileSize));
        return refused;
    };
    if (file.size() > MaxFileSize)
        return tooLarge(file.size());
    // A file that grows while it is read is cut at the limit and refused.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        return tooLarge(bytes.size());
    Loaded loaded = fromBytes(bytes);
    if (!loaded.error.isEmpty()) {
        loaded.error = QStringLiteral("Cannot read \"%1\": %2").arg(path, loaded.error);
        return loaded;
    }
    const qsizetype lines = loaded.document.text.count(u'\n') + 1;
    if (lines > MaxLines) {
        Loaded refused;
        refused.error = QStringLiteral("Cannot open file \"%1\". It has %2 lines, more than the %3 a "
                                       "configuration document may have.")
                            .arg(path)
                            .arg(lines)
                            .arg(MaxLines);
        return refused;
    }
    return loaded;
}

QString ConfigDocumentFile::save(const QString &path, const RtfDocument &document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString());
    file.write(RtfWriter::write(document));
    if (!file.commit())
        return QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
    return QString();
}
