#pragma once
#include <QByteArray>
#include <QString>

namespace tallowen::test {

// Bytes of tests/fixtures/<relativePath>; fails the current test when the file is missing.
QByteArray fixture(const QString& relativePath);

}  // namespace tallowen::test
