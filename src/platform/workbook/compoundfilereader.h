#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Reads one stream out of an OLE2 compound document (the container of
// Excel 97-2003 files) held in memory. Every sector number, chain and size
// the document gives is checked against the file, so a damaged or hostile
// file costs at most a few passes over its bytes and memory of its size.
class CompoundFileReader final
{
public:
    enum class Status { Read, NotCompoundFile, NoSuchStream, Damaged };

    struct Result final
    {
        Status status = Status::Damaged;
        QByteArray stream;
        QString error; // what is wrong, for NoSuchStream and Damaged
    };

    // The first of names (compared without regard to case) that is a
    // stream directly in the document's root storage.
    static Result readStream(QByteArrayView file, const QStringList &names);
};
