#include "l10n/catalogue_support.h"

#include <array>
#include <optional>
#include <vector>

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

// Builds a message in one pass. The braces are paired first (a stack, once), so a placeholder or plural
// choice is read by its own characters alone and jumps over its forms' bodies; a brace that starts neither is
// copied and the walk goes on after it. Every character is thus looked at a bounded number of times, however
// malformed the text: rescanning after each failed choice once took exponential time on nested, broken
// plurals.
class Builder {
public:
    Builder(QStringView message, std::span<const MessageArg> args, QStringView localeName)
        : message_(message), args_(args), localeName_(localeName), closing_(message.size(), -1) {
        std::vector<qsizetype> open;
        for (qsizetype i = 0; i < message_.size(); ++i) {
            if (message_[i] == u'{') {
                open.push_back(i);
            } else if (message_[i] == u'}' && !open.empty()) {
                closing_[size_t(open.back())] = i;
                open.pop_back();
            }
        }
    }

    QString build() {
        out_.reserve(message_.size() + 16 * qsizetype(args_.size()));
        run(0, message_.size(), 0);
        return out_;
    }

private:
    // Plural choices nested deeper than this are copied as they stand (the catalogue nests one or two).
    static constexpr int kMaxDepth = 16;

    // Copies message_[pos, end), settling placeholders and plural choices.
    void run(qsizetype pos, qsizetype end, int depth) {
        while (pos < end) {
            if (message_[pos] == u'{') {
                const qsizetype next = placeholder(pos, depth);
                if (next > pos) {
                    pos = next;
                    continue;
                }
            }
            out_.append(message_[pos]);
            ++pos;
        }
    }

    // Settles the placeholder or plural choice that starts at the brace at `pos`; returns the position after
    // its closing brace, or `pos` when the brace starts neither.
    qsizetype placeholder(qsizetype pos, int depth) {
        const qsizetype close = closing_[size_t(pos)];
        if (close < 0) return pos;
        qsizetype i = pos + 1;
        qsizetype index = 0;
        while (i < close && message_[i].isDigit() && message_[i].unicode() < 0x80) {
            index = index * 10 + (message_[i].unicode() - u'0');
            if (index > 1000) return pos;
            ++i;
        }
        if (i == pos + 1) return pos;
        if (i == close) {
            appendArg(index);
            return close + 1;
        }
        if (message_[i] != u',') return pos;
        i = skipSpaces(i + 1);
        static constexpr QStringView plural = u"plural";
        if (message_.mid(i, plural.size()) != plural) return pos;
        i = skipSpaces(i + plural.size());
        if (i >= close || message_[i] != u',') return pos;
        i = skipSpaces(i + 1);

        // Forms: name{body}, separated by blanks, up to the choice's own closing brace. A body's braces are
        // paired inside the choice's, so its end always lies before `close`.
        std::array<FormRange, FormCount> forms;
        while ((i = skipSpaces(i)) < close) {
            const qsizetype nameStart = i;
            while (message_[i] != u'{' && message_[i] != u'}' && message_[i] != u' ') ++i;
            if (message_[i] != u'{') return pos;
            const auto form = formByName(message_.mid(nameStart, i - nameStart));
            const qsizetype bodyEnd = closing_[size_t(i)];
            if (form && !forms[*form].present()) forms[*form] = {i + 1, bodyEnd};
            i = bodyEnd + 1;
        }
        if (!forms[Other].present() || depth >= kMaxDepth) return pos;
        const qint64 n =
            index < qsizetype(args_.size()) && args_[index].isNumber() ? args_[index].number() : 0;
        const FormRange chosen = forms[chooseForm(n, localeName_, forms)];
        if (chosen.present()) run(chosen.begin, chosen.end, depth + 1);
        return close + 1;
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
    std::vector<qsizetype> closing_;  // for each "{", the position of its paired "}"; -1 when it has none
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
