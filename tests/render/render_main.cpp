// tallowen_render: renders screens of the application to PNG files for review (see README, "Rendering
// screens"). Every combination of the listed locations, users, themes, locales and sizes becomes one image.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <cstdio>
#include <optional>

#include "desktop/navigation/desk_router.h"
#include "tests/render/screen_session.h"

namespace {

using namespace tallowen::render;

// Merges repeated options and comma lists: "-u owner -u admin,lead" gives three users. Empty
// pieces are dropped, so "a,,b" gives two. The fallback steps in only when nothing is left, which
// means a list with a fallback is never empty.
QStringList listOf(const QCommandLineParser& parser, const QString& name, const QString& fallback) {
    QStringList items;
    for (const QString& value : parser.values(name)) items += value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (items.isEmpty() && !fallback.isNull()) items.push_back(fallback);
    return items;
}

// "/projects/all-projects?tab=x" -> "projects-all-projects-tab-x"
QString slugOf(const QString& location) {
    QString slug;
    // Every character other than a letter or digit becomes a dash, so the example first turns into
    // "-projects-all-projects-tab-x"; runs of dashes are then squeezed to one.
    for (QChar c : location) slug += c.isLetterOrNumber() ? c : QLatin1Char('-');
    while (slug.contains(QLatin1String("--"))) slug.replace(QLatin1String("--"), QLatin1String("-"));
    // After the squeezing at most one dash stands at either end, so removing a single one is
    // enough. The location "/" loses its only dash here and ends as "root".
    slug = slug.mid(slug.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (slug.endsWith(QLatin1Char('-'))) slug.chop(1);
    return slug.isEmpty() ? QStringLiteral("root") : slug;
}

// Accepts exactly two whole numbers around a lower-case x, each at least 200. "1280x800" passes;
// "1280", "1280x" and "199x800" give nullopt, which main reports as a bad size.
std::optional<QSize> sizeOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) return std::nullopt;
    bool okW = false, okH = false;
    const QSize size(parts[0].toInt(&okW), parts[1].toInt(&okH));
    if (!okW || !okH || size.width() < 200 || size.height() < 200) return std::nullopt;
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin in the constructor. A
    // platform already set in the environment is kept, so the same program can also run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tallowen-render"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders screens of Tallowen Desktop to PNG files."));
    parser.addHelpOption();
    parser.addOptions({
        {{QStringLiteral("l"), QStringLiteral("location")}, QStringLiteral("A location to show (repeatable)."),
         QStringLiteral("path")},
        {{QStringLiteral("u"), QStringLiteral("user")},
         QStringLiteral("owner, admin, lead, member, guest, none, or an e-mail of the demo team; a comma list."),
         QStringLiteral("users")},
        {{QStringLiteral("t"), QStringLiteral("theme")}, QStringLiteral("light, dark or system; a comma list."),
         QStringLiteral("themes")},
        {QStringLiteral("locale"), QStringLiteral("en, de, es, pt, sq; a comma list; 'account' follows the user."),
         QStringLiteral("codes")},
        {{QStringLiteral("s"), QStringLiteral("size")}, QStringLiteral("Window size WxH; a comma list."),
         QStringLiteral("sizes")},
        {QStringLiteral("scale"), QStringLiteral("Device pixels per logical pixel (default 1)."),
         QStringLiteral("n")},
        {QStringLiteral("pref"), QStringLiteral("A user option stored before start-up, key=value (repeatable)."),
         QStringLiteral("key=value")},
        {{QStringLiteral("o"), QStringLiteral("out")}, QStringLiteral("The PNG file, for a single image."),
         QStringLiteral("file")},
        {QStringLiteral("out-dir"), QStringLiteral("The folder for the images (default: screens)."),
         QStringLiteral("dir")},
        {QStringLiteral("standin"), QStringLiteral("Use the stand-in at this address instead of starting one."),
         QStringLiteral("url")},
        {QStringLiteral("no-reset"), QStringLiteral("Do not put the stand-in back to its seed before each image.")},
        {QStringLiteral("settle-ms"), QStringLiteral("Quiet time before a screen counts as settled (250)."),
         QStringLiteral("ms")},
        {QStringLiteral("intro-ms"),
         QStringLiteral("Play the splash intro to this moment and stay on /splash (default: skip the intro)."),
         QStringLiteral("ms")},
    });
    // Ends the program by itself for --help or an unknown option, so the code below sees only
    // options declared above.
    parser.process(app);

    // With no options at all the fallbacks give one image: "/" as member, light, English,
    // 1280x800.
    const QStringList locations = listOf(parser, QStringLiteral("location"), QStringLiteral("/"));
    const QStringList users = listOf(parser, QStringLiteral("user"), QStringLiteral("member"));
    const QStringList themes = listOf(parser, QStringLiteral("theme"), QStringLiteral("light"));
    const QStringList locales = listOf(parser, QStringLiteral("locale"), QStringLiteral("en"));
    QList<QSize> sizes;
    for (const QString& text : listOf(parser, QStringLiteral("size"), QStringLiteral("1280x800"))) {
        const auto size = sizeOf(text);
        if (!size) {
            std::fprintf(stderr, "bad size: %s\n", qPrintable(text));
            return 2;
        }
        sizes.push_back(*size);
    }
    QMap<QString, QString> preferences;
    for (const QString& pair : parser.values(QStringLiteral("pref"))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // Refuses a missing "=" (-1) and an empty key (0) alike. The split is at the first "=", so
        // "a=b=c" stores "b=c" under "a", and "a=" stores an empty value.
        if (eq <= 0) {
            std::fprintf(stderr, "bad option (key=value): %s\n", qPrintable(pair));
            return 2;
        }
        // A key given twice keeps its last value.
        preferences.insert(pair.left(eq), pair.mid(eq + 1));
    }
    // The number of images to come: two locations in two themes and three locales, with one user
    // and one size, make 12. A single output file can serve only a product of 1, as each further
    // image would overwrite it.
    const qsizetype combinations = locations.size() * users.size() * themes.size() * locales.size() * sizes.size();
    const QString single = parser.value(QStringLiteral("out"));
    if (!single.isEmpty() && combinations != 1) {
        std::fprintf(stderr, "--out names one file, but %lld images were asked for; use --out-dir\n",
                     static_cast<long long>(combinations));
        return 2;
    }
    const QString outDir = parser.isSet(QStringLiteral("out-dir")) ? parser.value(QStringLiteral("out-dir"))
                                                                    : QStringLiteral("screens");

    ScreenSession::installSettleDriver();
    std::unique_ptr<OwnStandin> own;
    QUrl standin(parser.value(QStringLiteral("standin")));
    try {
        if (standin.isEmpty()) {
            own = std::make_unique<OwnStandin>();
            standin = own->url();
        }
        int written = 0;
        for (const QString& user : users) {
            for (const QString& theme : themes) {
                for (const QString& locale : locales) {
                    for (const QSize& size : sizes) {
                        if (!parser.isSet(QStringLiteral("no-reset")) && !resetStandin(standin)) {
                            std::fprintf(stderr, "the stand-in at %s did not answer\n", qPrintable(standin.toString()));
                            return 1;
                        }
                        SessionOptions options;
                        options.standin = standin;
                        options.user = ScreenSession::emailOf(user);
                        options.theme = theme;
                        // The word "account" is turned into a null string, which stands for no
                        // locale chosen here and leaves the choice to the user's account.
                        options.locale = locale == u"account" ? QString() : locale;
                        options.size = size;
                        options.scale = parser.isSet(QStringLiteral("scale"))
                                            ? parser.value(QStringLiteral("scale")).toDouble()
                                            : 1.0;
                        // Text that is no number reads as 0, so it ends up at 1 here together with
                        // zero and negative values.
                        if (options.scale <= 0) options.scale = 1;
                        options.preferences = preferences;
                        // Without the option the field keeps the default that SessionOptions gives
                        // it; the same holds for the intro time below.
                        if (parser.isSet(QStringLiteral("settle-ms")))
                            options.settleMs = parser.value(QStringLiteral("settle-ms")).toInt();
                        // Negative times are raised to 0. Setting the field at all, even to 0, is
                        // what asks for the intro, so it must stay untouched when the option is
                        // absent.
                        if (parser.isSet(QStringLiteral("intro-ms")))
                            options.introMs = qMax(0, parser.value(QStringLiteral("intro-ms")).toInt());
                        auto session = ScreenSession::start(options);
                        for (const QString& location : locations) {
                            session->go(location);
                            // Not empty only when exactly one image was asked for, as checked
                            // above; otherwise a name is built from the combination.
                            QString file = single;
                            if (file.isEmpty()) {
                                QDir().mkpath(outDir);
                                // The size joins the name only when there are several, since the
                                // images would otherwise overwrite each other. "/projects" for
                                // member, light, en becomes "projects-member-light-en.png", or
                                // "projects-member-light-en-1280x800.png" with more sizes.
                                const QString sized = sizes.size() > 1
                                                          ? QStringLiteral("-%1x%2").arg(size.width()).arg(size.height())
                                                          : QString();
                                file = QDir(outDir).filePath(QStringLiteral("%1-%2-%3-%4%5.png")
                                                                 .arg(slugOf(location), user, theme, locale, sized));
                            }
                            // Saved by file name with no format given, so the suffix decides which
                            // image writer Qt uses.
                            if (!session->render().save(file)) {
                                std::fprintf(stderr, "could not write %s\n", qPrintable(file));
                                return 1;
                            }
                            // The location is read back from the router after rendering, so the
                            // output tells when the screen shown is not the one asked for.
                            std::printf("%s  (shown: %s)\n", qPrintable(QFileInfo(file).absoluteFilePath()),
                                        qPrintable(session->router().location()));
                            ++written;
                        }
                    }
                }
            }
        }
        std::fflush(stdout);
        return written > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render failed: %s\n", e.what());
        return 1;
    }
}
