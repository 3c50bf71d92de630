#pragma once
// Numbers typed into fields and written back into them: one writer, one reader and the rounding on decimal
// digits that both rest on.
//
//   const int decimals = fieldDecimals(NumberKind::amount, project.currency);  // 2 for USD, 0 for JPY
//   field->setText(fieldNumberText(task.fixedCost, decimals, locale));        // "1.250,5" in German
//   const std::optional<double> typed = parseLocaleNumber(field->text(), locale);
//   if (!sameFieldNumber(typed, task.fixedCost, decimals)) send(*typed);       // untouched sends nothing
//
// What `fieldNumberText` writes, `parseLocaleNumber` reads back to the same value in every interface
// language. Rounding is on the value's shortest decimal text, halves away from zero: 2.675 rounds to 2.68
// at two decimals and 0.125 to 0.13, as the text a person sees says, never as the binary value below it.
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallowen {

// What a field holds; each kind has its limit of decimals.
enum class NumberKind {
    amount,    // money: the currency's digits
    rate,      // money per hour, day or unit: 4
    hours,     // hours and days of work: 4
    quantity,  // units of a document line, points: 4
    percent,   // a discount or tax rate, a share: 4
};

// The decimals a field of `kind` takes: for an amount, the currency's own digits (`currencyDigits`); 4 for
// every other kind.
int fieldDecimals(NumberKind kind, const QString& currency = QString());

// The usual number of decimals of a currency code (any case): 2 for USD and EUR, 0 for JPY and KRW, 3 for
// KWD; 2 for a code that is no currency code or empty.
int currencyDigits(const QString& currency);

// The value rounded to `decimals` on its shortest decimal text, halves away from zero (2.675 gives 2.68,
// -0.125 gives -0.13, 112.345 gives 112.35). Not finite values come back as they are.
double roundDecimal(double value, int decimals);
// An amount the client computed, rounded to its currency's digits before it is shown as stored or sent
// (0.1 + 0.2 gives 0.3).
double roundToCurrency(double amount, const QString& currency);
// How many decimals the value's shortest decimal text has: 0 for 12, 3 for 7.125, 1 for 0.1.
int decimalsOf(double value);

// The value rounded to a whole number, halves away from zero, kept inside the range of the result (a number
// from outside, 1e74, converts to the largest; not a number gives 0). Converting a double out of range to a
// whole number is undefined: round figures and counts that came from the service through these.
qint64 saturatedRound(double value);
int saturatedRoundInt(double value);

// A number for an editable field: rounded to at most `maxDecimals` (as `roundDecimal`), as many decimals
// as that value has and at least `minDecimals`, in the interface language's marks with its grouping
// ("1,250.5" in English, "1.250,5" in German, "1 250,5" in Albanian); "-" in front of a negative value.
// An empty text for a value that is not finite.
QString fieldNumberText(double value, int maxDecimals, const QLocale& locale, int minDecimals = 0);

// A typed number in the interface language's marks: the locale's decimal mark; the other of "." and ","
// either groups digits in threes ("1,500" in English, "1.500" in German) or, once and without a decimal
// mark, is the decimal mark itself ("12,5" in English). Where the locale groups with a space (Albanian),
// spaces inside the number group digits in threes too. Spaces around and a leading sign are allowed.
// None for anything else: an empty text, letters, "1.2.3", "1,2,3", "1.234,5" in English.
std::optional<double> parseLocaleNumber(QStringView text, const QLocale& locale);

// Whether two numbers are the same at a field's decimals (both none counts as the same): a field that
// shows the stored value, left as it is or typed again, is the same as that value.
bool sameFieldNumber(const std::optional<double>& a, const std::optional<double>& b, int decimals);
// The value a field stands for: the stored value itself when the typed one is the same at the field's
// decimals, so an untouched field keeps every digit that is stored; else the typed value.
std::optional<double> keptFieldNumber(const std::optional<double>& typed, const std::optional<double>& stored,
                                      int decimals);

// The decimal mark and the grouping mark of a locale as the writer and the reader use them: the decimal
// mark is "," where the locale's is, else "."; the grouping mark is the locale's own when it is the other
// of the two or a space, else the other of the two.
struct NumberMarks {
    QChar decimal;
    QChar group;
    bool spaceGroups() const { return group != u'.' && group != u','; }
};
NumberMarks numberMarks(const QLocale& locale);

}  // namespace tallowen
