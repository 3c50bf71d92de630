#pragma once
// Golden JSON files are kept readable (indented); the bytes a writer sends are compact.
#include <QByteArray>
#include <QString>

#include "tests/support/fixtures.h"

namespace tallowen::test {

// `text` without the white space between tokens (strings are left as they are).
inline QByteArray compactJson(const QByteArray& text) {
    QByteArray out;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            out += c;
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
    return out;
}

// The golden file tests/fixtures/<path>, compact.
inline std::string golden(const QString& path) {
    return compactJson(fixture(path)).toStdString();
}

}  // namespace tallowen::test
