#pragma once
// The one filter of number fields: what a person may type into a field that holds an amount, a rate, hours,
// a quantity or a percent.
//
//   tlNumberFilter(field->lineEdit(), locale, fieldDecimals(NumberKind::amount, currency));
//   field->setText(fieldNumberText(stored, fieldDecimals(NumberKind::amount, currency), locale));
#include <QLocale>
#include <QValidator>

class QLineEdit;

namespace tallowen {

// Takes digits, "." and "," (and the locale's space grouping where it groups with a space), a leading "-"
// when `negative` is allowed, and refuses a keystroke that would give the number more than `decimals`
// decimals as `parseLocaleNumber` reads it ("12.345" in an amount field in English). A text that does not
// read yet ("1.2.", "-") is let through: the field's own check names it.
class TlNumberValidator : public QValidator {
    Q_OBJECT
public:
    TlNumberValidator(const QLocale& locale, int decimals, bool negative, QObject* parent = nullptr);
    State validate(QString& input, int& position) const override;

private:
    QLocale m_locale;
    int m_decimals;
    bool m_negative;
};

// Puts the filter on `edit` (which owns it, in place of one it had) and asks for the number keyboard.
void tlNumberFilter(QLineEdit* edit, const QLocale& locale, int decimals, bool negative = false);

}  // namespace tallowen
