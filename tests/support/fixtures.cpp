/*
 * Reads a whole file below the directory named by TALLOWEN_FIXTURES; a failed open marks the test
 * as failed but lets it continue with empty bytes.
 */
#include "tests/support/fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tallowen::test {

QByteArray fixture(const QString& relativePath) {
    const QString root = qEnvironmentVariable("TALLOWEN_FIXTURES");
    QFile file(root + QLatin1Char('/') + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString() << " under " << root.toStdString();
        return {};
    }
    return file.readAll();
}

}  // namespace tallowen::test
