/*
 * Serves fixed lists of hex colour texts, each built on the first call to its function and then
 * shared by const reference, so a reference stays usable until static destruction at exit.
 */
#include "core/utils/colour_codes.h"

namespace tallowen {

const QStringList& projectColourCodes() {
    static const QStringList codes{
        QStringLiteral("#164c9b"), QStringLiteral("#3b7ad4"), QStringLiteral("#70a6f3"), QStringLiteral("#7781ca"),
        QStringLiteral("#9877ca"), QStringLiteral("#c178c9"), QStringLiteral("#ee87c5"), QStringLiteral("#ca7881"),
        QStringLiteral("#75c9c0"), QStringLiteral("#75c997"), QStringLiteral("#80ca79"), QStringLiteral("#aacb78"),
        QStringLiteral("#cbbc78"), QStringLiteral("#cb9878"), QStringLiteral("#bb774c"), QStringLiteral("#905b39"),
        QStringLiteral("#903737"), QStringLiteral("#bf4949"), QStringLiteral("#f37070"), QStringLiteral("#ff9c3c"),
        QStringLiteral("#fbc84c"), QStringLiteral("#cbc8a1"), QStringLiteral("#a9a9a9"), QStringLiteral("#767676")};
    return codes;
}

const QStringList& optionColourCodes() {
    // Calling the project function here builds that list first if needed, so the two can be asked
    // for in either order.
    static const QStringList codes = [] {
        QStringList list = projectColourCodes();
        // Writing through the index detaches this copy from the shared QStringList data, so the
        // project list keeps "#164c9b" first.
        list[0] = QStringLiteral("#154c9b");
        return list;
    }();
    return codes;
}

const QStringList& planningColourCodes() {
    static const QStringList codes{QStringLiteral("#722ed1"), QStringLiteral("#1677ff"), QStringLiteral("#eb2f96"),
                                   QStringLiteral("#13c2c2"), QStringLiteral("#fa8c16")};
    return codes;
}

}  // namespace tallowen
