#pragma once
// Between Qt and ICU, for the text helpers of core/utils that format through ICU. Included by sources only.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <QLocale>
#include <QString>

namespace tallowen {

inline QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

inline icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

inline icu::Locale icuLocale(const QLocale& locale) {
    return icu::Locale(locale.name().toStdString().c_str());
}

}  // namespace tallowen
