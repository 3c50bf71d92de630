/*
 * Limits what can be typed into a number field to the characters and decimals its locale and
 * purpose allow.
 */
#include "core/widgets/tl_number_filter.h"

#include <QLineEdit>

#include "core/utils/field_numbers.h"

namespace tallowen {

TlNumberValidator::TlNumberValidator(const QLocale& locale, int decimals, bool negative, QObject* parent)
    : QValidator(parent), m_locale(locale), m_decimals(decimals), m_negative(negative) {}

// Refuses foreign characters first, then judges the number. Text that does not parse yet stays
// Intermediate, so typing can go on, and an empty field is Acceptable. With a limit of 2, a value
// with 3 decimals is Invalid.
QValidator::State TlNumberValidator::validate(QString& input, int& position) const {
    Q_UNUSED(position);
    const NumberMarks marks = numberMarks(m_locale);
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar ch = input.at(i);
        if ((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u',') continue;
        if (ch == u'-' && m_negative && i == 0) continue;
        if (marks.spaceGroups() && (ch == u' ' || ch == QChar(0x00A0) || ch == QChar(0x202F))) continue;
        return Invalid;
    }
    const std::optional<double> value = parseLocaleNumber(input, m_locale);
    if (!value) return input.isEmpty() ? Acceptable : Intermediate;
    return decimalsOf(*value) > m_decimals ? Invalid : Acceptable;
}

void tlNumberFilter(QLineEdit* edit, const QLocale& locale, int decimals, bool negative) {
    // A field given another limit (a discount that becomes an amount) drops the filter it had.
    const auto before = edit->findChildren<TlNumberValidator*>(QString(), Qt::FindDirectChildrenOnly);
    // The old validators are collected before this one becomes a child of the field; otherwise it
    // would be deleted along with them. QLineEdit does not delete a replaced validator itself.
    edit->setValidator(new TlNumberValidator(locale, decimals, negative, edit));
    qDeleteAll(before);
    edit->setInputMethodHints(edit->inputMethodHints() | Qt::ImhFormattedNumbersOnly);
}

}  // namespace tallowen
