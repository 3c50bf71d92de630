/*
 * Runs the file-name, size, e-mail, required-field and password helpers over tables of inputs with
 * the results they must give. Most tests loop over their table and attach the row to the failure
 * message, so one wrong row is named and the rows after it still run. Sizes are checked twice:
 * without a locale, where English marks are expected, and with one passed in. The validators
 * answer std::nullopt for accepted text and a message otherwise, while the password rules are read
 * one by one and then as a sum.
 */
#include <gtest/gtest.h>

#include "core/utils/files.h"
#include "core/utils/password_policy.h"
#include "core/utils/validators.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

// The extension is what follows the last dot, in lower case: "archive.tar.gz" gives "gz". A
// leading dot counts as well, so ".env" gives "env"; a name with no dot, or with nothing after it,
// gives an empty string.
TEST(Files, Extension) {
    const std::pair<const char*, const char*> cases[] = {
        {"Report.PDF", "pdf"}, {"archive.tar.gz", "gz"}, {".env", "env"},
        {"README", ""},        {"trailing.", ""},        {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Files::extension(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
    }
}

// A specific given type wins even over a known extension, as "image/x-custom" does for a.png. The
// generic octet-stream, a null string and an empty one all count as not given, so the extension
// decides.
TEST(Files, MimeTypePrefersAUsefulGivenType) {
    EXPECT_EQ(Files::mimeType(QStringLiteral("photo.HEIC"), QStringLiteral("application/octet-stream")),
              QStringLiteral("image/heic"));
    EXPECT_EQ(Files::mimeType(QStringLiteral("blob.bin")), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(Files::mimeType(QStringLiteral("a.png"), QStringLiteral("image/x-custom")),
              QStringLiteral("image/x-custom"));
    EXPECT_EQ(Files::mimeType(QStringLiteral("deck.pptx"), QString()),
              QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"));
    EXPECT_EQ(Files::mimeType(QStringLiteral("clip.MOV"), QStringLiteral("")),
              QStringLiteral("video/quicktime"));
    EXPECT_TRUE(Files::isImage(QStringLiteral("x.JPEG")));
    EXPECT_TRUE(Files::isImage(QStringLiteral("x.heif")));
    EXPECT_FALSE(Files::isImage(QStringLiteral("x.pdf")));
    // Without a dot there is no extension, so a file merely called "png" is not an image.
    EXPECT_FALSE(Files::isImage(QStringLiteral("png")));
}

TEST(Files, SizeLabel) {
    // Steps are 1024 wide. A scaled value below ten keeps one decimal (1536 / 1024 = "1.5 KB") and
    // 10240 drops it ("10 KB"). GB is the last unit, so 5 * 1024 GB stays "5,120 GB".
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1,023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {10240, "10 KB"},
        {5242880, "5.0 MB"},
        {1073741824, "1.0 GB"},
        {5LL * 1024 * 1024 * 1024 * 1024, "5,120 GB"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(Files::sizeLabel(bytes), QString::fromUtf8(expected)) << bytes;
    }
}

// In the interface language the same steps take its marks; a size the service wrote as a count of bytes
// reads as its label, any other text stays as it came.
TEST(Files, SizeLabelInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        qint64 bytes;
        const char* expected;
    };
    // 1153434 / 1048576 is just over 1.1, and 482304 / 1024 is exactly 471. The language changes
    // the decimal and grouping marks, not the unit or the number of digits.
    const Case cases[] = {
        {"de", 1153434, "1,1 MB"},       {"de", 5LL * 1024 * 1024 * 1024 * 1024, "5.120 GB"},
        {"de", 482304, "471 KB"},        {"en", 1153434, "1.1 MB"},
        {"es", 5242880, "5,0 MB"},       {"sq", 1536, "1,5 KB"},
        {"pt", 512, "512 B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Files::sizeLabel(c.bytes, QLocale(QString::fromLatin1(c.language))), QString::fromUtf8(c.expected))
            << c.language << " " << c.bytes;
    const QLocale german(QStringLiteral("de"));
    EXPECT_EQ(Files::sizeText(QStringLiteral("48213"), german), "47 KB");
    // Blanks around the digits are dropped before the count is read: 2048 / 1024 gives "2,0 KB". A
    // negative number is not taken as a count, so "-5" comes back unchanged.
    EXPECT_EQ(Files::sizeText(QStringLiteral(" 2048 "), german), "2,0 KB");
    EXPECT_EQ(Files::sizeText(QStringLiteral("471 KB"), german), "471 KB");
    EXPECT_EQ(Files::sizeText(QStringLiteral("-5"), german), "-5");
    EXPECT_EQ(Files::sizeText(QString(), german), QString());
}

TEST(Validators, IsEmail) {
    // Blanks around the address are ignored, inside it they refuse it. There must be one @ with
    // text before it and a dot in the domain, and a last part of a single letter, as in
    // "example.c", is too short.
    const std::pair<const char*, bool> cases[] = {
        {"ann@example.com", true},
        {"  ann@example.com \t", true},
        {"a.b+c@mail.example.org", true},
        {"ann@example.c", false},
        {"ann example@x.com", false},
        {"ann@@example.com", false},
        {"@example.com", false},
        {"ann@examplecom", false},
        {"ann@example.c\u00A0m", false},   // a no-break space is white space too
        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Validators::isEmail(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(Validators, EmailAndRequiredMessages) {
    const auto l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    EXPECT_EQ(Validators::email(*l10n, QString()), l10n->pleaseEnterEmail());
    // Blank text counts as missing and gets the "please enter" message; "ann@x" is present but
    // malformed and gets the other one.
    EXPECT_EQ(Validators::email(*l10n, QStringLiteral("   ")), l10n->pleaseEnterEmail());
    EXPECT_EQ(Validators::email(*l10n, QStringLiteral("ann@x")), l10n->invalidEmail());
    EXPECT_EQ(Validators::email(*l10n, QStringLiteral(" ann@x.io ")), std::nullopt);
    EXPECT_EQ(Validators::required(*l10n, QString()), QStringLiteral("Required"));
    EXPECT_EQ(Validators::required(*l10n, QStringLiteral(" \n")), QStringLiteral("Required"));
    EXPECT_EQ(Validators::required(*l10n, QStringLiteral(" x ")), std::nullopt);
}

TEST(PasswordPolicy, RulesAndScore) {
    struct Case {
        const char* password;
        bool length, cases, number, symbol;
        // The score is the number of the four flags that hold, and isValid() needs all four.
        int score;
    };
    // Length is counted after trimming: 8 and 32 characters pass, 4 and 33 fail. Letter case looks
    // at ASCII alone, so the accented row has length and number but no cases, score 2.
    const Case cases[] = {
        {"", false, false, false, false, 0},
        {"   abcdefgh   ", true, false, false, false, 1},           // blanks around do not count
        {"abcdefghijklmnopqrstuvwxyzabcdefg", false, false, false, false, 0},   // 33 characters
        {"abcdefghijklmnopqrstuvwxyzabcdef", true, false, false, false, 1},     // 32 characters
        {"ABCDEFGH", true, false, false, false, 1},
        {"\u00e9\u00c9\u00df\u00dc1234", true, false, true, false, 2},   // non-ASCII letters only
        {"Abcdefg1_", true, true, true, true, 4},
        {"Abcdefg1", true, true, true, false, 3},
        {"Ab1 ", false, true, true, false, 2},                     // the blank is no symbol
        {"Ab1~", false, true, true, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        const PasswordPolicy policy(QString::fromUtf8(c.password));
        EXPECT_EQ(policy.hasLength(), c.length);
        EXPECT_EQ(policy.hasCases(), c.cases);
        EXPECT_EQ(policy.hasNumber(), c.number);
        EXPECT_EQ(policy.hasSymbol(), c.symbol);
        EXPECT_EQ(policy.score(), c.score);
        EXPECT_EQ(policy.isValid(), c.score == 4);
    }
    // Every printable ASCII character that is not a letter, digit or blank is a symbol.
    int symbols = 0;
    // The range holds 95 characters; without 52 letters, 10 digits and the blank, 32 are left.
    // Each true hasSymbol() adds 1.
    for (char16_t c = 0x20; c < 0x7f; ++c) symbols += PasswordPolicy(QString(QChar(c))).hasSymbol();
    EXPECT_EQ(symbols, 32);
}

}  // namespace
}  // namespace tallowen
