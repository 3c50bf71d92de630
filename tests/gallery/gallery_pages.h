#pragma once
#include <QString>
#include <functional>

class QLabel;
class QWidget;
class QVBoxLayout;

namespace tallowen {
class TlLabel;
}

namespace tallowen::gallery {

// One page of the gallery: fills `page` (already themed) with controls in their states.
struct Page {
    QString name;
    std::function<void(QWidget* page)> build;
};

const QList<Page>& pages();

// The column every page of the kit lays its sections out in.
QVBoxLayout* pageColumn(QWidget* page);
// A caption over a sample (one line, or wrapping), and a titled cell of a page's grid.
TlLabel* caption(const QString& text);
TlLabel* wrappedCaption(const QString& text);
QWidget* titledCell(const QString& title, QWidget* content);
// A control shown with its focus mark: made in a window of its own that has the focus from the keyboard
// (on `focusTarget` when given), and pictured.
QLabel* focused(QWidget* page, const std::function<QWidget*()>& make, QWidget* focusTarget = nullptr);

// The pages of each part of the kit (gallery_*.cpp).
QList<Page> overlayPages();
QList<Page> tablePages();
QList<Page> chartPages();
QList<Page> reportPages();
QList<Page> previewPages();
QList<Page> pickerPages();
QList<Page> homePages();
QList<Page> fieldPages();
QList<Page> homeSummaryPages();
QList<Page> homeFeedPages();
QList<Page> homeAssignedPages();
QList<Page> homeCompactPages();
QList<Page> taskContentPages();
QList<Page> docsPages();
QList<Page> listPages();

}  // namespace tallowen::gallery
