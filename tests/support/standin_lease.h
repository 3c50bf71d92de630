#pragma once
// A stand-in of the test program's own. The CTest fixture "standin" starts one hub per ctest run
// (scripts/standin-fixture, standin/lib/hub.js) and writes its port under the fixture's state folder, in the
// run's folder "run-<pid of ctest>"; a program leases a fresh stand-in from it and holds it over a connection
// that the system closes when the program ends, which ends the stand-in. So the programs that need a stand-in
// run side by side, none sees another's data, faults, clock or request log, and two ctest runs on one build
// folder each have their own hub. StandinClient::fromEnvironment() takes the program's lease: tests need not
// name this class.
#include <QString>
#include <QUrl>

namespace tallowen::test {

class StandinLease {
public:
    // The lease of this program, taken from the hub of the ctest run that started it at the first call and
    // held until the program ends. Once taken, a stand-in that goes away (its hub stopped or died) ends the
    // program with a message and exit status 1: its test fails there rather than going on without a service.
    static const StandinLease& ofThisProgram(const QString& stateDir);
    // A further lease from the same hub, given back when the object goes (for the tests of the hub itself).
    static StandinLease another(const QString& stateDir);

    StandinLease(StandinLease&& other) noexcept;
    StandinLease& operator=(StandinLease&&) = delete;
    StandinLease(const StandinLease&) = delete;
    ~StandinLease();

    bool ok() const { return fd_ >= 0; }
    // Why there is no stand-in, when !ok().
    QString error() const { return error_; }
    // http://127.0.0.1:<port> of the leased stand-in.
    QUrl baseUrl() const { return base_; }

private:
    StandinLease() = default;
    static StandinLease take(const QString& stateDir);

    int fd_ = -1;
    QUrl base_;
    QString error_;
};

}  // namespace tallowen::test
