// The team settings dialog over a team of 1,000 members: from the settings' reply to the dialog painted
// with its member rows. Rows are made only for the members in view, so the time stays that of a screenful.
// Aim: within two 16 ms frames of the reply.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <memory>
#include <vector>

#include "bench/support/themed_window_main.h"
#include "core/state/state.h"
#include "core/widgets/tl_data_table.h"
#include "desktop/pages/admin/desk_admin_team_dialogs.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// The benchmark makes its dialog a child of this window. It starts null, so the benchmark has to
// be run through main, which hands the pointer to runInThemedWindow.
QWidget* benchWindow = nullptr;

// Builds the settings reply. Member 0 is the owner, other multiples of 7 are admins, and multiples
// of 50 except 0 have a pending invitation, so m350 is an admin with one. The first arg call fills
// every %1, so id, name and email share one number.
QByteArray teamReply(int members) {
    QByteArray json = R"({"done": true, "body": {"name": "Everyone", "team_members": [)";
    for (int i = 0; i < members; ++i) {
        if (i > 0) json += ',';
        json += QStringLiteral(R"({"id": "m%1", "name": "Member %1", "email": "m%1@org.test", "role_name": "%2",
            "pending_invitation": %3})")
                    .arg(i)
                    .arg(i == 0 ? "Owner" : i % 7 == 0 ? "Admin" : "Member")
                    .arg(i % 50 == 0 && i > 0 ? "true" : "false")
                    .toUtf8();
    }
    return json + "]}}";
}

void TeamSettingsDialog(benchmark::State& state) {
    const QByteArray reply = teamReply(1000);
    const QString path = QStringLiteral("/api/v1/admin-center/organization/team/t1");
    std::vector<double> times;
    for (auto _ : state) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->on("GET", path, test::FakeReply::json(200, reply));
        // Held before the dialog exists, so the reply can't arrive until the clock runs.
        transport->hold("GET", path);
        Container container(test::scriptedScope(transport));
        auto* dialog = new DeskAdminTeamSettingsDialog(container, OrgTeamRow{"t1", "Everyone", {}, 1000, {}}, benchWindow);
        dialog->resize(700, 600);
        dialog->show();
        // Turns the event loop once before the clock starts, so that showing the empty dialog is
        // not counted.
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        transport->release("GET", path);
        while (!dialog->isLoaded() && timer.elapsed() < 10000) QApplication::processEvents();
        // The grab renders the dialog at once, which puts the painting inside the measured time.
        const QImage painted = dialog->grab().toImage();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The wait above also ends after 10 seconds, so a dialog that never loaded is caught here.
        // The row limit of 40 fails the run if widgets are made for members out of view.
        if (!dialog->isLoaded() || painted.isNull() || dialog->table()->rowWidgetCount() > 40) {
            state.SkipWithError("the members never showed, or every member got a row");
            delete dialog;
            return;
        }
        times.push_back(ms);
        // Manual time is given in seconds: 24 ms is passed as 0.024.
        state.SetIterationTime(ms / 1e3);
        delete dialog;
        QApplication::processEvents();
    }
    // Never empty here, since each iteration either adds a time or returns.
    double best = times.front();
    for (double t : times) best = std::min(best, t);
    state.counters["best_ms"] = best;
    state.counters["frames"] = best / 16.0;
}
BENCHMARK(TeamSettingsDialog)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowen

int main(int argc, char** argv) {
    return tallowen::bench::runInThemedWindow(argc, argv, QSize(1280, 800), tallowen::benchWindow);
}
