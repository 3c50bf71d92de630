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

// `high` red "High burn", `watch` amber "Watch", `ok` green "OK" (or "On track" with `okIsOnTrack`, as
// the profitability page shows it), `none` muted "No budget"; colours of `context`'s palette, texts
// of its catalogue.
DeskAlertStyle deskAlertStyle(const QWidget* context, FinanceAlert alert, bool okIsOnTrack = false);

// A pill showing the style of `alert` (colours and texts as of its creation).
DeskAlertPill* deskAlertPill(const QWidget* context, FinanceAlert alert, bool okIsOnTrack = false);

}  // namespace tallowen
