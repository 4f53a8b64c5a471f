#include "config/confuploadview.h"

#include "config/configdocumentfile.h"
#include "config/configwindows.h"
#include "config/confupload.h"
#include "core/messages.h"
#include "core/tmainform.h"

ConfUpload *installConfUpload(TMainForm &main, const TftpSettings &receiver)
{
    auto *upload = new ConfUpload(&main, receiver);
    if (!upload->listen())
        main.setStatusText(upload->unavailableStatus());
    QObject::connect(upload, &ConfUpload::configurationArrived, &main, [&main](const QString &path) {
        main.stepProgress();
        const ConfigDocumentFile::Loaded loaded = ConfigDocumentFile::load(path);
        if (loaded.error.isEmpty())
            openConfigWindow(main, loaded.document.text);
        else
            Messages::show(loaded.error, Messages::Icon::Critical, QString(), &main);
        main.endProgress(QStringLiteral("Ready"), true);
    });
    return upload;
}

bool startConfigUpload(TMainForm &main)
{
    ConfUpload *upload = ConfUpload::of(&main);
    if (!upload)
        return true;
    if (upload->startConfThread() == ConfUpload::Start::Started)
        return true;
    if (upload->firstRefusal())
        Messages::show(upload->unavailableMessage(), Messages::Icon::Warning, QString(), &main);
    return false;
}
