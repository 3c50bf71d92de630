// A test program in miniature, for the tests of the stand-in fixture: it leases this program's stand-in as a
// test does (TALLOWEN_STANDIN_STATE), prints its address and holds it until a line or the end of its input.
// Exit status 2, with the reason on stderr, when there is no stand-in for it.
#include <cstdio>
#include <iostream>
#include <string>

#include <QByteArray>
#include <QString>

#include "tests/support/standin_lease.h"

int main() {
    const auto& lease = tallowen::test::StandinLease::ofThisProgram(qEnvironmentVariable("TALLOWEN_STANDIN_STATE"));
    if (!lease.ok()) {
        std::fprintf(stderr, "%s\n", lease.error().toUtf8().constData());
        return 2;
    }
    std::printf("%s\n", lease.baseUrl().toString().toUtf8().constData());
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
