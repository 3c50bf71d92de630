#pragma once

#include <QString>

#include "l10n/gen/app_localizations.h"

namespace tallowen::l10n_probe {

// One call of one accessor: text arguments get "T", integer arguments 3.
struct Probe {
    const char* key;
    int argumentCount;
    QString (*call)(const AppLocalizations&);
};

extern const Probe kProbes[];
extern const int kProbeCount;

}  // namespace tallowen::l10n_probe
