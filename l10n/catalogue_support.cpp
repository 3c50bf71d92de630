#include "l10n/catalogue_support.h"

#include <array>
#include <optional>

namespace tallowen::l10n {
namespace {

constexpr std::array<const char*, 5> kLanguages = {"de", "en", "es", "pt", "sq"};

enum Form { Zero, One, Two, Few, Many, Other, FormCount };

std::optional<Form> formByName(QStringView name) {
    static constexpr std::array<const char16_t*, FormCount> names = {u"zero", u"one",  u"two",
                                                                     u"few",  u"many", u"other"};
    for (int i = 0; i < FormCount; ++i) {
        if (name == QStringView(names[i])) return Form(i);
    }
    return std::nullopt;
}

struct FormRange {
    qsizetype begin = -1;
    qsizetype end = -1;
    bool present() const { return begin >= 0; }
};

// Which form a count takes, given the forms the message has.
Form chooseForm(qint64 n, QStringView localeName, const std::array<FormRange, FormCount>& forms) {
    auto has = [&](Form f) { return forms[f].present(); };
    if (n == 0) return has(Zero) ? Zero : Other;
    if (n == 1) return One;
    if (n == 2 && has(Two)) return Two;
    switch (pluralCategory(localeName, n)) {
        case PluralCategory::Zero:
            return has(Zero) ? Zero : Other;
        case PluralCategory::One:
            return Other;  // the one form serves the count 1 alone
        case PluralCategory::Two:
            return has(Two) ? Two : has(Few) ? Few : Other;
        case PluralCategory::Few:
            return has(Few) ? Few : Other;
        case PluralCategory::Many:
            return has(Many) ? Many : Other;
        case PluralCategory::Other:
            break;
    }
    return Other;
}

class Builder {
public:
    Builder(QStringView message, std::span<const MessageArg> args, QStringView localeName)
        : message_(message), args_(args), localeName_(localeName) {}

    QString build() {
        out_.reserve(message_.size() + 16 * qsizetype(args_.size()));
        run(0, false, true);
        return out_;
    }

private:
    // Copies the message from `pos` on, settling placeholders and plural choices, up to the end or (when
    // `nested`) up to the brace that closes the current plural form. Returns where it stopped.
    qsizetype run(qsizetype pos, bool nested, bool write) {
        const qsizetype size = message_.size();
        while (pos < size) {
            const QChar c = message_[pos];
            if (c == u'}' && nested) return pos;
            if (c == u'{') {
                const qsizetype next = placeholder(pos, write);
                if (next > pos) {
                    pos = next;
                    continue;
                }
            }
            if (write) out_.append(c);
            ++pos;
        }
        return pos;
    }

    // Settles the placeholder or plural choice that starts at the brace at `pos`; returns the position after
    // it, or `pos` when the brace starts neither.
    qsizetype placeholder(qsizetype pos, bool write) {
        const qsizetype size = message_.size();
        qsizetype i = pos + 1;
        qsizetype index = 0;
        const qsizetype digits = i;
        while (i < size && message_[i].isDigit() && message_[i].unicode() < 0x80) {
            index = index * 10 + (message_[i].unicode() - u'0');
            if (index > 1000) return pos;
            ++i;
        }
        if (i == digits || i >= size) return pos;
        if (message_[i] == u'}') {
            if (write) appendArg(index);
            return i + 1;
        }
        if (message_[i] != u',') return pos;
        i = skipSpaces(i + 1);
        static constexpr QStringView plural = u"plural";
        if (message_.mid(i, plural.size()) != plural) return pos;
        i = skipSpaces(i + plural.size());
        if (i >= size || message_[i] != u',') return pos;
        i = skipSpaces(i + 1);

        std::array<FormRange, FormCount> forms;
        while (true) {
            i = skipSpaces(i);
            if (i >= size) return pos;
            if (message_[i] == u'}') {
                ++i;
                break;
            }
            const qsizetype nameStart = i;
            while (i < size && message_[i] != u'{' && message_[i] != u'}' && message_[i] != u' ') ++i;
            if (i >= size || message_[i] != u'{') return pos;
            const auto form = formByName(message_.mid(nameStart, i - nameStart));
            const qsizetype bodyStart = i + 1;
            const qsizetype bodyEnd = run(bodyStart, true, false);
            if (bodyEnd >= size) return pos;
            if (form && !forms[*form].present()) forms[*form] = {bodyStart, bodyEnd};
            i = bodyEnd + 1;
        }
        if (!forms[Other].present()) return pos;
        if (write) {
            const qint64 n =
                index < qsizetype(args_.size()) && args_[index].isNumber() ? args_[index].number() : 0;
            const FormRange chosen = forms[chooseForm(n, localeName_, forms)];
            if (chosen.present()) run(chosen.begin, true, true);
        }
        return i;
    }

    qsizetype skipSpaces(qsizetype i) const {
        while (i < message_.size() && message_[i] == u' ') ++i;
        return i;
    }

    void appendArg(qsizetype index) {
        if (index >= qsizetype(args_.size())) return;
        const MessageArg& arg = args_[index];
        if (arg.isNumber()) {
            out_.append(QString::number(arg.number()));
        } else {
            out_.append(arg.text());
        }
    }

    QStringView message_;
    std::span<const MessageArg> args_;
    QStringView localeName_;
    QString out_;
};

}  // namespace

PluralCategory pluralCategory(QStringView localeName, qint64 n) {
    // CLDR operands work on the absolute value; whole numbers only.
    const quint64 i = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    const bool millions = i != 0 && i % 1000000 == 0;
    if (localeName == u"pt") {
        if (i <= 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    if (localeName == u"es") {
        if (i == 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    // "de", "en", "sq"
    return i == 1 ? PluralCategory::One : PluralCategory::Other;
}

QString buildMessage(QStringView message, std::span<const MessageArg> args, QStringView localeName) {
    return Builder(message, args, localeName).build();
}

QString supportedLanguageCode(const QLocale& locale) {
    const QString code = QLocale::languageToCode(locale.language());
    for (const char* language : kLanguages) {
        if (code == QLatin1StringView(language)) return code;
    }
    return {};
}

UnsupportedLocaleError::UnsupportedLocaleError(const QLocale& locale)
    : std::invalid_argument(
          QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". The catalogue "
                         "was most likely generated or installed without this language. Please report this "
                         "with the locale shown.")
              .arg(locale.name())
              .toStdString()) {}

}  // namespace tallowen::l10n
