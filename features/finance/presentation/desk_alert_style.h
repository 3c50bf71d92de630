#pragma once
// The coloured pill of a finance alert level.
#include <QColor>
#include <QString>

#include "features/finance/data/finance_levels.h"

class QWidget;

namespace tallowen {

class DeskAlertPill;

// What a DeskAlertPill shows for a level.
struct DeskAlertStyle {
    QColor background;
    QColor color;
    QString label;
    friend bool operator==(const DeskAlertStyle&, const DeskAlertStyle&) = default;
};

// `high` red "High burn", `watch` amber "Watch", `ok` green "OK", `none` muted "No budget"; colours of
// `context`'s palette, texts of its catalogue. The budgets and profitability pages both show the alert with
// "OK": "On track" names the health and delivery confidence of a project.
DeskAlertStyle deskAlertStyle(const QWidget* context, FinanceAlert alert);

// The width of a table column of alert pills: at least `least`, as wide as its longest pill in the language
// of `context` with the cell's insets, so that no alert is cut.
double deskAlertColumnWidth(const QWidget* context, double least);

// A pill showing the style of `alert` (colours and texts as of its creation).
DeskAlertPill* deskAlertPill(const QWidget* context, FinanceAlert alert);

}  // namespace tallowen
