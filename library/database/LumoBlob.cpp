// Pictures in BLOB columns: the Base64 text of qCompress output. In a file
// of their own so that only code that reads pictures needs zlib.

#include "LumoTools.h"

#include <QDebug>
#include <QtEndian>

#include <cstring>

#include <zlib.h>

QString packBlob(const QByteArray &bytes) { return QString::fromLatin1(qCompress(bytes, -1).toBase64()); }

QByteArray unpackBlob(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    const QByteArray packed = QByteArray::fromBase64(text.toLatin1());
    if (packed.size() < 4)
        return QByteArray();
    // The first four bytes announce the unpacked size; a damaged or hostile
    // file must not make us allocate whatever it claims.
    const quint32 announced = qFromBigEndian<quint32>(packed.constData());
    if (announced > quint32(maxBlobSize)) {
        qDebug() << "unpackBlob: refusing blob of" << announced << "bytes";
        return QByteArray();
    }
    if (packed.size() == 4)
        return QByteArray(); // what qCompress makes of no bytes
    // Inflated here rather than by qUncompress, which keeps doubling its
    // buffer for as long as the stream goes on: a small header in front of a
    // long stream would get round the cap. The stream must end within the
    // announced size.
    QByteArray out(int(announced), Qt::Uninitialized);
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + 4));
    zs.avail_in = uInt(packed.size() - 4);
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(announced);
    if (inflateInit(&zs) != Z_OK)
        return QByteArray();
    const int rc = inflate(&zs, Z_FINISH);
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        qDebug() << "unpackBlob: refusing damaged blob or one longer than its" << announced << "bytes";
        return QByteArray();
    }
    out.truncate(int(produced));
    return out;
}
