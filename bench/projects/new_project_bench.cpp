// The new project dialog's template chooser over 24 and 240 built-in templates, each with a picture, in a
// window of 1280 by 800 offscreen: the dialog made, shown and painted once. Counters:
//   open_ms        the median open
//   widgets        the widgets of the template area (aim: as many for 240 templates as for 24)
//   pictures       the pictures requested (aim: only those of the cards in view)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_image_cache.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/pages/projects/template_pictures.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/template_providers.h"
#include "tests/support/fake_transport.h"
#include "tests/support/leak_check.h"
#include "tests/support/service_scope.h"

namespace {

using namespace tallowen;

QWidget* g_window = nullptr;

// Counts the pictures asked for and answers each with nothing (the card keeps its colour tile).
class CountingNetwork final : public QNetworkAccessManager {
public:
    int requests = 0;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& /*request*/, QIODevice* data) override {
        ++requests;
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("data:,"))), data);
    }
};

QList<ProjectTemplate> templates(int count) {
    QList<ProjectTemplate> list;
    for (int i = 0; i < count; ++i)
        list.append(ProjectTemplate(ProjectTemplateFields{
            .id = QStringLiteral("tpl-%1").arg(i),
            .name = QStringLiteral("Template %1").arg(i),
            .imageUrl = QStringLiteral("https://pictures.example.com/templates/%1.png").arg(i),
            .colorCode = QStringLiteral("#3b7ad4"),
            .taskCount = 12,
            .phaseCount = 3}));
    return list;
}

void TemplateChooser(benchmark::State& state) {
    const QList<ProjectTemplate> list = templates(int(state.range(0)));
    std::vector<double> opens;
    qsizetype widgets = 0;
    int pictures = 0;
    for (auto _ : state) {
        CountingNetwork network;
        auto cache = std::make_shared<TlImageCache>(&network, nullptr);
        auto transport = std::make_shared<test::FakeTransport>();
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(tallowenTemplatesProvider.overrideWithValue(list));
        options.overrides.push_back(templatePicturesProvider.overrideWithValue(cache));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = QStringLiteral("u1"), .email = QStringLiteral("ada@example.com"),
                      .teamId = QStringLiteral("team1"), .teamMemberId = QStringLiteral("m1")})));
        Container container(std::move(options));
        QImage frame(g_window->size(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        timer.start();
        auto dialog = std::make_unique<DeskNewProjectDialog>(container, g_window);
        dialog->resize(dialog->sizeHint().boundedTo(g_window->size()));
        dialog->show();
        // The templates are a value at once; a few turns let the chooser take them.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        g_window->render(&frame);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        opens.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        widgets = dialog->templateArea()->findChildren<QWidget*>().size();
        pictures = network.requests;
        dialog.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(opens.begin(), opens.end());
    state.counters["open_ms"] = opens.at(opens.size() / 2);
    state.counters["widgets"] = double(widgets);
    state.counters["pictures"] = pictures;
}
BENCHMARK(TemplateChooser)->ArgName("templates")->Arg(24)->Arg(240)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QWidget window;
    new TlTheme(&window);
    window.resize(1280, 800);
    window.show();
    g_window = &window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window = nullptr;
    return tallowen::test::checkLeaksAndFinish(0);
}
