#pragma once
// The stand-in's ids of its seeded records, as the tests of the portal's pages name them.
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace tallowen::test {

// The id of the n-th seeded record of a kind ("portal_thread", 1).
inline QString seedId(const char* kind, int n) {
    QByteArray b = QCryptographicHash::hash(QStringLiteral("tallowen-standin:%1:%2").arg(QLatin1String(kind)).arg(n).toUtf8(),
                                            QCryptographicHash::Sha1)
                       .left(16);
    b[6] = char((b[6] & 0x0f) | 0x40);
    b[8] = char((b[8] & 0x3f) | 0x80);
    const QByteArray hex = b.toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' +
                               hex.mid(20));
}

}  // namespace tallowen::test
