#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <span>
#include <stdexcept>

// The machinery under the generated catalogue: the per-language text tables, how a message is built from
// its text and arguments, and the plural choice.
namespace tallowen::l10n {

// One language's texts: text i is texts[offsets[i]] up to texts[offsets[i + 1]].
struct LanguageTable {
    const char16_t* texts;
    const quint32* offsets;
    int count;

    QStringView at(int key) const {
        return QStringView(texts + offsets[key], qsizetype(offsets[key + 1] - offsets[key]));
    }
};

// One argument of a message: a text inserted unchanged, or an integer written as plain decimal digits.
class MessageArg {
public:
    MessageArg(const QString& text) : text_(text), isNumber_(false) {}
    MessageArg(qint64 number) : number_(number), isNumber_(true) {}

    bool isNumber() const { return isNumber_; }
    qint64 number() const { return number_; }
    QStringView text() const { return text_; }

private:
    QStringView text_;
    qint64 number_ = 0;
    bool isNumber_;
};

enum class PluralCategory { Zero, One, Two, Few, Many, Other };

// The CLDR plural category of a whole number in one of the catalogue's languages.
PluralCategory pluralCategory(QStringView localeName, qint64 n);

// Builds a message: {N} takes argument N, {N, plural, one{...} other{...}} chooses a form by the count in
// argument N. The text must be well formed (the generator checks every text); anything unexpected is
// copied through as it stands, and a placeholder without an argument is left empty.
QString buildMessage(QStringView message, std::span<const MessageArg> args, QStringView localeName);

// "de", "en", "es", "pt" or "sq" for a locale of one of those languages, whatever its region or script;
// an empty string otherwise.
QString supportedLanguageCode(const QLocale& locale);

// Raised when a catalogue is asked for a language it does not have.
class UnsupportedLocaleError : public std::invalid_argument {
public:
    explicit UnsupportedLocaleError(const QLocale& locale);
};

}  // namespace tallowen::l10n
