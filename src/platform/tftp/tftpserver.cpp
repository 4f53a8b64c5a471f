#include "platform/tftp/tftpserver.h"

#include "platform/tftp/tftplistener.h"

#include <QThread>

TftpServer::TftpServer(const TftpSettings &settings, QObject *parent) : QObject(parent), m_settings(settings) {}

TftpServer::~TftpServer()
{
    stop();
}

bool TftpServer::listen()
{
    stop();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("tftp"));
    m_listener = new TftpListener(m_settings);
    m_listener->moveToThread(m_thread);
    connect(m_listener, &TftpListener::fileReceived, this, &TftpServer::fileReceived);
    connect(m_listener, &TftpListener::transferFailed, this, &TftpServer::transferFailed);
    m_thread->start();
    bool ok = false;
    QMetaObject::invokeMethod(m_listener, &TftpListener::listen, Qt::BlockingQueuedConnection, &ok);
    // Read once the receiver's thread is done with them.
    m_error = m_listener->errorString();
    m_folder = m_listener->folder();
    m_port = m_listener->port();
    m_listening = ok;
    if (!ok)
        stop();
    return ok;
}

void TftpServer::stop()
{
    if (!m_thread)
        return;
    // The listener closes its sockets and drops unfinished files on its own
    // thread, and is destroyed there.
    QMetaObject::invokeMethod(m_listener, [listener = m_listener] { delete listener; }, Qt::BlockingQueuedConnection);
    m_listener = nullptr;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_listening = false;
}
