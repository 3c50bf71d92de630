// Which catalogue a locale gets, and which locale the interface starts in.
#include <gtest/gtest.h>

#include "l10n/gen/app_localizations.h"
#include "l10n/locale_selection.h"

namespace tallowen {
namespace {

// Each row takes one of two paths. A supported locale must give the same catalogue code from the
// free lookup and from the delegate's load, while an unsupported one must make the lookup throw.
// Region and separator make no difference: "de-CH" and "de_AT" both end as "de".
TEST(LocaleTest, LookupUsesTheLanguageAlone) {
    const struct {
        const char* locale;
        const char* expected;  // empty: unsupported
    } cases[] = {
        {"de", "de"},    {"de-CH", "de"}, {"de_AT", "de"}, {"en-US", "en"}, {"en_GB", "en"},
        {"es-MX", "es"}, {"pt-BR", "pt"}, {"pt_PT", "pt"}, {"sq-AL", "sq"}, {"sq", "sq"},
        {"fr-FR", ""},   {"it", ""},      {"he", ""},      {"C", ""},
    };
    const AppLocalizationsDelegate& delegate = AppLocalizations::delegate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        const QString expected = QString::fromLatin1(c.expected);
        EXPECT_EQ(delegate.isSupported(locale), !expected.isEmpty());
        if (expected.isEmpty()) {
            try {
                lookupAppLocalizations(locale);
                // Reached only when the lookup returns normally; without it a row whose exception
                // never came would pass unnoticed.
                ADD_FAILURE() << "no error for an unsupported locale";
            } catch (const l10n::UnsupportedLocaleError& error) {
                // Only the start of the message is compared, up to the opening quote, so the
                // spelling of the locale after it is left free.
                EXPECT_TRUE(
                    QString::fromUtf8(error.what())
                        .startsWith(u"AppLocalizations.delegate failed to load unsupported locale \""));
            }
        } else {
            EXPECT_EQ(lookupAppLocalizations(locale)->localeName(), expected);
            EXPECT_EQ(delegate.load(locale)->localeName(), expected);
        }
    }
    // localeName() shows only the code, so the cast checks the concrete class as well. The
    // temporary catalogue lives until the end of the full expression, which keeps the pointer
    // valid for the comparison.
    EXPECT_NE(dynamic_cast<const AppLocalizationsDe*>(lookupAppLocalizations(QLocale("de-CH")).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const AppLocalizationsPt*>(lookupAppLocalizations(QLocale("pt-BR")).get()),
              nullptr);
    EXPECT_FALSE(delegate.shouldReload(delegate));
}

TEST(LocaleTest, SupportedLocalesInOrderWithGermanFirst) {
    QStringList codes;
    // Each listed locale goes through the lookup, which throws for a language without a catalogue,
    // so the list cannot promise more than the lookup delivers.
    for (const QLocale& locale : AppLocalizationsDelegate::supportedLocales()) {
        codes << lookupAppLocalizations(locale)->localeName();
    }
    EXPECT_EQ(codes, QStringList({"de", "en", "es", "pt", "sq"}));
}

// The columns are tried from left to right, and the system list in its own order. For {"fr", "",
// {"es-ES"}} the stored "fr" has no catalogue and the account is empty, so "es" wins. "C" is
// unsupported in the lookup itself, so its turn to English has to happen in resolveLocale.
TEST(LocaleTest, ChoiceThenAccountThenSystemThenGerman) {
    const struct {
        const char* stored;
        const char* account;
        QStringList system;
        const char* expected;
    } cases[] = {
        {"sq", "es", {"en-US"}, "sq"},
        {"", "es", {"en-US"}, "es"},
        {"", "", {"pt-BR", "en-US"}, "pt"},
        {"", "", {"fr-FR", "fr"}, "de"},  // a French system comes up in German
        {"", "", {}, "de"},
        {"", "", {"fr-FR", "en-GB", "es"}, "en"},  // the first supported system language
        {"fr", "", {"es-ES"}, "es"},               // a stored language without a catalogue is passed over
        {"", "it", {"sq-AL"}, "sq"},
        {"de-CH", "", {}, "de"},
        {"", "", {"C"}, "en"},                  // LANG=C or C.UTF-8: an untranslated session speaks English
        {"", "", {"POSIX", "de-DE"}, "en"},
        {"", "", {"C.UTF-8"}, "en"},
        {"", "es", {"C"}, "es"},                // the account's language still comes first
        {"", "", {"fr-FR", "C"}, "en"},         // a language without a catalogue passes on to the next
    };
    for (const auto& c : cases) {
        // The result is compared through the lookup, so a row states a bare language and "de-CH"
        // counts as "de". A resolved locale without a catalogue would throw here.
        const QLocale locale =
            l10n::resolveLocale(QString::fromLatin1(c.stored), QString::fromLatin1(c.account), c.system);
        EXPECT_EQ(lookupAppLocalizations(locale)->localeName(), QString::fromLatin1(c.expected))
            << c.stored << "/" << c.account << "/" << c.system.join(',').toStdString();
    }
}

}  // namespace
}  // namespace tallowen
