#pragma once
#include <QString>
#include <functional>

class QWidget;
class QVBoxLayout;

namespace tallowen::gallery {

// One page of the gallery: fills `page` (already themed) with controls in their states.
struct Page {
    QString name;
    std::function<void(QWidget* page)> build;
};

const QList<Page>& pages();

// The column every page of the kit lays its sections out in.
QVBoxLayout* pageColumn(QWidget* page);

// The pages of each part of the kit (gallery_*.cpp).
QList<Page> overlayPages();
QList<Page> tablePages();
QList<Page> previewPages();

}  // namespace tallowen::gallery
