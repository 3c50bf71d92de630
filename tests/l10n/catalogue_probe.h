#pragma once

#include <QString>

#include "l10n/gen/app_localizations.h"

namespace tallowen::l10n_probe {

// One call of one accessor: text arguments get "T", integer arguments 3.
struct Probe {
    const char* key;
    int argumentCount;
    QString (AppLocalizations::*plain)() const;          // an accessor without arguments
    QString (*withArguments)(const AppLocalizations&);  // or a call with the sample arguments

    QString call(const AppLocalizations& l10n) const { return plain ? (l10n.*plain)() : withArguments(l10n); }
};

extern const Probe kProbes[];
extern const int kProbeCount;

}  // namespace tallowen::l10n_probe
