// Building texts: arguments, plural choice and the probe over every key.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include "l10n/catalogue_support.h"
#include "l10n/gen/app_localizations.h"
#include "tests/l10n/catalogue_probe.h"
#include "tests/support/wait_scale.h"

namespace tallowen {
namespace {

const char* const kLanguages[] = {"en", "de", "es", "pt", "sq"};

std::unique_ptr<AppLocalizations> catalogue(const char* language) {
    return lookupAppLocalizations(QLocale(QString::fromLatin1(language)));
}

struct CountCase {
    const char* language;
    qint64 count;
    const char16_t* filesUploaded;
    const char16_t* taskCount;
};

TEST(CatalogueTest, PluralFormsByLanguageAndCount) {
    const CountCase cases[] = {
        {"en", 0, u"0 files added", u"No tasks"},
        {"en", 1, u"File added", u"1 task"},
        {"en", 2, u"2 files added", u"2 tasks"},
        {"de", 0, u"0 Dateien hinzugefügt", u"Keine Aufgaben"},
        {"de", 1, u"Datei hinzugefügt", u"1 Aufgabe"},
        {"de", 2, u"2 Dateien hinzugefügt", u"2 Aufgaben"},
        {"es", 0, u"0 archivos añadidos", u"Sin tareas"},
        {"es", 1, u"Archivo añadido", u"1 tarea"},
        {"es", 2, u"2 archivos añadidos", u"2 tareas"},
        {"es", 1000000, u"1000000 archivos añadidos", u"1000000 tareas"},
        // Portuguese counts 0 in the CLDR "one" category; 0 still takes the zero or other form.
        {"pt", 0, u"0 arquivos adicionados", u"Nenhuma tarefa"},
        {"pt", 1, u"Arquivo adicionado", u"1 tarefa"},
        {"pt", 2, u"2 arquivos adicionados", u"2 tarefas"},
        {"pt", 1000000, u"1000000 arquivos adicionados", u"1000000 tarefas"},
        {"sq", 0, u"U shtuan 0 skedarë", u"Pa detyra"},
        {"sq", 1, u"Skedari u shtua", u"1 detyrë"},
        {"sq", 2, u"U shtuan 2 skedarë", u"2 detyra"},
        {"en", 1234, u"1234 files added", u"1234 tasks"},
        {"de", -1, u"-1 Dateien hinzugefügt", u"-1 Aufgaben"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.count);
        const auto l10n = catalogue(c.language);
        EXPECT_EQ(l10n->filesUploaded(c.count), QString::fromUtf16(c.filesUploaded));
        EXPECT_EQ(l10n->taskCount(c.count), QString::fromUtf16(c.taskCount));
    }
}

TEST(CatalogueTest, IntegersArePlainDigitsAndArgumentsKeepTheirPlaces) {
    const auto en = catalogue("en");
    const auto de = catalogue("de");
    const auto sq = catalogue("sq");
    EXPECT_EQ(en->deskPageRange(1, 25, 1234), u"1–25 of 1234");
    EXPECT_EQ(de->deskPageRange(1, 25, 1234), u"1–25 von 1234");
    EXPECT_EQ(sq->deskPageRange(0, 0, 0), u"0–0 nga 0");
    EXPECT_EQ(en->deskPageRange(-3, 9223372036854775807LL, 1000000), u"-3–9223372036854775807 of 1000000");
    // The order of the arguments differs between languages.
    EXPECT_EQ(en->notifRemovedFromProject("Apollo", "Ana"), u"You have been removed from Apollo by Ana");
    EXPECT_EQ(de->notifRemovedFromProject("Apollo", "Ana"), u"Ana hat dich aus Apollo entfernt");
    EXPECT_EQ(de->cpdlDownloadAttachment("a.pdf"), u"a.pdf herunterladen");
    EXPECT_EQ(en->deskUnreadIn(3, "Acme"), u"3 unread in Acme");
}

TEST(CatalogueTest, TextArgumentsAreInsertedUnchanged) {
    const auto en = catalogue("en");
    const QString tricky = QStringLiteral("  {0} {1, plural, one{x} other{y}} \"q\" |  ");
    EXPECT_EQ(en->deskSortBy(tricky), QStringLiteral("Sort by ") + tricky);
    EXPECT_EQ(en->errorPhaseGuard(QString()), u"Only  can complete tasks in this phase.");
    EXPECT_EQ(en->noPeopleMatch("Bo"), u"No one matches \"Bo\".");
    // The leading space of the time suffix survives both as a text and as an argument.
    EXPECT_EQ(en->deskFoConvertedTime("14:05"), u" (updated 14:05)");
    EXPECT_EQ(en->deskFoConverted("EUR", en->deskFoConvertedTime("14:05")),
              u"Totals converted to EUR with live exchange rates (updated 14:05).");
}

TEST(CatalogueTest, GreetingAsFunctionValueHoldsTheMarkerOnce) {
    using Greeting = QString (AppLocalizations::*)(const QString&) const;
    const Greeting greetings[] = {&AppLocalizations::greetingMorning, &AppLocalizations::greetingAfternoon,
                                  &AppLocalizations::greetingEvening};
    const QString marker(QChar(0xE000));
    for (const char* language : kLanguages) {
        const auto l10n = catalogue(language);
        for (Greeting greeting : greetings) {
            const QString text = (l10n.get()->*greeting)(marker);
            const QStringList pieces = text.split(marker);
            ASSERT_EQ(pieces.size(), 2) << language << " " << text.toStdString();
            EXPECT_EQ(pieces[0] + "Mia" + pieces[1], (l10n.get()->*greeting)("Mia"));
        }
    }
}

TEST(CatalogueTest, KeywordKeysHaveTrailingUnderscore) {
    EXPECT_EQ(catalogue("en")->delete_(), u"Delete");
    EXPECT_EQ(catalogue("de")->and_(), u"und");
}

struct SelectionCase {
    const char* language;
    qint64 count;
    const char16_t* message;
    const char16_t* expected;
};

TEST(CatalogueTest, PluralSelectionRule) {
    const char16_t* all = u"{0, plural, zero{z} one{o} two{t} few{f} many{m} other{x{0}}}";
    const char16_t* plain = u"{0, plural, one{o} many{m} other{x}}";
    const SelectionCase cases[] = {
        {"en", 0, all, u"z"},
        {"en", 0, plain, u"x"},
        {"pt", 0, plain, u"x"},
        {"en", 1, plain, u"o"},
        {"en", 2, all, u"t"},
        {"en", 3, all, u"x3"},
        {"es", 1000000, plain, u"m"},
        {"es", 3000000, plain, u"m"},
        {"es", 1000001, plain, u"x"},
        {"pt", 1000000, plain, u"m"},
        {"en", 1000000, plain, u"x"},
        {"sq", 1000000, plain, u"x"},
        {"en", -1, plain, u"x"},
        {"es", -1000000, plain, u"m"},
        {"de", 5, u"Noch {0, plural, one{eine Aufgabe} other{{0} Aufgaben}} offen", u"Noch 5 Aufgaben offen"},
    };
    for (const SelectionCase& c : cases) {
        const l10n::MessageArg args[] = {l10n::MessageArg(c.count)};
        EXPECT_EQ(l10n::buildMessage(QStringView(c.message), args, QString::fromLatin1(c.language)),
                  QString::fromUtf16(c.expected))
            << c.language << " " << c.count << " " << QString::fromUtf16(c.message).toStdString();
    }
}

TEST(CatalogueTest, MalformedMessagesAreCopiedWithoutHarm) {
    const l10n::MessageArg args[] = {l10n::MessageArg(QStringLiteral("A"))};
    const struct {
        const char16_t* message;
        const char16_t* expected;
    } cases[] = {
        {u"{", u"{"},
        {u"a}b", u"a}b"},
        {u"{x}", u"{x}"},
        {u"{0", u"{0"},
        {u"{7} and {0}", u" and A"},
        {u"{0, plural, one{o} other{x}", u"{0, plural, one{o} other{x}"},
        {u"{0, plural, one{o other{x}}", u"{0, plural, one{o other{x}}"},
        {u"{99999999999999999999}", u"{99999999999999999999}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(l10n::buildMessage(QStringView(c.message), args, u"en"), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.message).toStdString();
    }
}

// Nested plural choices that never close: the builder once rescanned the inner choices after every failed
// outer one, which took exponential time (310 bytes ran over 10 s). Now such a text is copied at once.
TEST(CatalogueTest, MalformedNestedPluralsTakeLinearTime) {
    const l10n::MessageArg args[] = {l10n::MessageArg(qint64(3)), l10n::MessageArg(QStringLiteral("B"))};
    QString unclosed;
    for (int i = 0; i < 40; ++i) unclosed += QStringLiteral("{0, plural, one{o} other{x ");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(l10n::buildMessage(unclosed, args, u"en"), unclosed);
    // Valid pieces inside a broken choice are still settled; a well-formed choice nested in it works.
    const QString mixed =
        unclosed + QStringLiteral("{1} {0, plural, one{o} other{{0, plural, one{a} other{b{1}}}}}");
    EXPECT_EQ(l10n::buildMessage(mixed, args, u"en"), unclosed + QStringLiteral("B bB"));
    EXPECT_LT(timer.elapsed(), test::scaledMs(5000));
}

// Every key builds a complete text in every language: no brace left over, nothing empty, no unwritten cell.
TEST(CatalogueTest, EveryKeyResolvesInEveryLanguage) {
    ASSERT_EQ(l10n_probe::kProbeCount, AppLocalizations::keyCount);
    const QRegularExpression leftover(QStringLiteral("[{}]"));
    for (const char* language : kLanguages) {
        const auto l10n = catalogue(language);
        EXPECT_EQ(l10n->localeName(), QString::fromLatin1(language));
        for (int i = 0; i < l10n_probe::kProbeCount; ++i) {
            const l10n_probe::Probe& probe = l10n_probe::kProbes[i];
            const QString text = probe.call(*l10n);
            SCOPED_TRACE(testing::Message() << language << " " << probe.key);
            EXPECT_FALSE(text.trimmed().isEmpty());
            EXPECT_FALSE(text.contains(leftover)) << text.toStdString();
            // A lone dash is an unwritten cell, unless the text is a dash in English too (an empty value).
            if (text == u"—") {
                EXPECT_EQ(probe.call(*catalogue("en")), u"—");
            }
        }
    }
}

// German addresses the user as "du". A capitalised "Sie"/"Ihr..." inside a sentence is the formal address; at
// the start of a sentence it may also mean "they"/"their", so only the inner ones are caught. The invoice
// footer is written to the client on the invoice itself and keeps the formal business tone.
TEST(CatalogueTexts, GermanAddressesTheUserInformally) {
    const QRegularExpression formal(
        QStringLiteral("(?<![.!?:\u2026] )(?<!^)\\b(Sie|Ihnen|Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres)\\b"));
    const QStringList invoiceTexts = {QStringLiteral("deskCpvDefaultFooter"),
                                      QStringLiteral("deskCpsInvoiceFooterHint")};
    const auto l10n = catalogue("de");
    for (int i = 0; i < l10n_probe::kProbeCount; ++i) {
        const l10n_probe::Probe& probe = l10n_probe::kProbes[i];
        if (invoiceTexts.contains(QString::fromLatin1(probe.key))) continue;
        const QString text = probe.call(*l10n);
        EXPECT_FALSE(text.contains(formal)) << probe.key << ": " << text.toStdString();
    }
}

// German names a piece of work "Aufgabe", not the English "Issue" (the backlog's "Aufgabe erstellen", the
// insights' counts); GitHub's own Issues and the catalogue's "Issue-Tracking" keep their product's word.
TEST(CatalogueTexts, GermanNamesWorkItemsInGerman) {
    const QRegularExpression issue(QStringLiteral("\\bIssues?\\b(?!-Tracking)"));
    const QStringList githubTexts = {QStringLiteral("deskSiGithubDesc")};
    const auto l10n = catalogue("de");
    for (int i = 0; i < l10n_probe::kProbeCount; ++i) {
        const l10n_probe::Probe& probe = l10n_probe::kProbes[i];
        if (githubTexts.contains(QString::fromLatin1(probe.key))) continue;
        const QString text = probe.call(*l10n);
        EXPECT_FALSE(text.contains(issue)) << probe.key << ": " << text.toStdString();
    }
}

// Texts of the Linux desktop: no Mac, Finder or Command key; counted plurals as the screens show them.
TEST(CatalogueTexts, DesktopWordingAndCountedForms) {
    for (const char* language : kLanguages) {
        const auto l10n = catalogue(language);
        SCOPED_TRACE(language);
        for (const QString& text : {l10n->deskSmAppearanceDesc(), l10n->deskFilesDropHint(), l10n->deskCpdSendHint()}) {
            EXPECT_FALSE(text.contains(QStringLiteral("Mac")) || text.contains(QStringLiteral("Finder")) ||
                         text.contains(QChar(0x2318)))
                << text.toStdString();
        }
        EXPECT_TRUE(l10n->deskCpdSendHint().contains(QStringLiteral("Ctrl")) ||
                    l10n->deskCpdSendHint().contains(QStringLiteral("Strg")));
        // The active count reads the same in both forms: 1 and 0 differ only in the number.
        QString one = l10n->epcEpicsActiveCount(1), zero = l10n->epcEpicsActiveCount(0);
        EXPECT_EQ(one.replace(QLatin1Char('1'), QLatin1Char('N')), zero.replace(QLatin1Char('0'), QLatin1Char('N')));
        EXPECT_TRUE(l10n->deskAddGuestDone(1).contains(QLatin1Char('1')));
        EXPECT_TRUE(l10n->deskAddGuestDone(2).contains(QLatin1Char('2')));
        EXPECT_NE(l10n->deskAddGuestDone(1), l10n->deskAddGuestDone(2).replace(QLatin1Char('2'), QLatin1Char('1')));
    }
}

// One name per thing: the time sheets by member and by project carry the name of the timesheet page that the
// navigation shows (de "Stundenzettel", not also "Zeiterfassung"; sq "Fleta e kohës", not also "Fleta e orëve");
// a row count of one reads in the singular.
TEST(CatalogueTexts, TimesheetNamesAndRowCounts) {
    for (const char* language : {"de", "es", "sq"}) {
        const auto l10n = catalogue(language);
        SCOPED_TRACE(language);
        EXPECT_TRUE(l10n->deskTrMembersTime().contains(l10n->deskTimesheet(), Qt::CaseInsensitive))
            << l10n->deskTrMembersTime().toStdString();
        EXPECT_TRUE(l10n->deskTrProjectsTime().contains(l10n->deskTimesheet(), Qt::CaseInsensitive))
            << l10n->deskTrProjectsTime().toStdString();
    }
    for (const char* language : kLanguages) {
        const auto l10n = catalogue(language);
        SCOPED_TRACE(language);
        EXPECT_TRUE(l10n->anShowingRowCount(34).contains(QStringLiteral("34")));
        EXPECT_NE(l10n->anShowingRowCount(1), l10n->anShowingRowCount(2).replace(QLatin1Char('2'), QLatin1Char('1')));
    }
    EXPECT_EQ(catalogue("en")->anShowingRowCount(1), QStringLiteral("Showing 1 row"));
    // A client's one active user is counted in the singular ("1 aktiv", not "1 aktivë").
    EXPECT_TRUE(catalogue("sq")->deskCpcUsersSummary(1, 3).startsWith(QStringLiteral("1 aktiv ")));
    EXPECT_TRUE(catalogue("sq")->deskCpcUsersSummary(2, 3).startsWith(QStringLiteral("2 aktivë ")));
    EXPECT_TRUE(catalogue("es")->deskCpcUsersSummary(1, 3).startsWith(QStringLiteral("1 activo ")));
}

// One name per thing, in every language: the saved reports are called what the sidebar calls them wherever
// a text names them, and no table has two columns of one name.
TEST(CatalogueTexts, SavedReportsAndVelocityColumnsKeepOneNameEach) {
    for (const char* language : kLanguages) {
        const auto l10n = catalogue(language);
        SCOPED_TRACE(language);
        EXPECT_EQ(l10n->anHubCustomTitle(), l10n->deskCustomReports());
        EXPECT_TRUE(l10n->anTemplateSavedToCustom().contains(l10n->deskCustomReports()))
            << l10n->anTemplateSavedToCustom().toStdString();
        const QStringList velocity{l10n->anColCompletedAt(), l10n->anLegendCommitted(), l10n->anLegendCompleted(),
                                   l10n->anColCommitmentPct()};
        EXPECT_EQ(QSet<QString>(velocity.begin(), velocity.end()).size(), velocity.size()) << velocity.join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace tallowen
