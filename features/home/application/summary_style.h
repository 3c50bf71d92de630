#pragma once
// The look of the Home summary card, kept per machine in the preferences store ("home_summary_style").
#include <QString>
#include <optional>

#include "core/state/state.h"

namespace tallowen {

// In cycle order: a flip or a step moves to the neighbour, wrapping around.
enum class SummaryStyle { tiles, orbit, dial, classic };

// The style `delta` steps away, wrapping around (tiles, orbit, dial, classic).
SummaryStyle summaryStyleStep(SummaryStyle style, int delta);
// The stored name: "tiles", "orbit", "dial", "classic".
QString summaryStyleName(SummaryStyle style);
std::optional<SummaryStyle> summaryStyleNamed(const QString& name);

class SummaryStyleController : public Notifier<SummaryStyle> {
public:
    static const QString kKey;  // "home_summary_style"

    // The stored style; a missing or unknown name, or a store that cannot be read, gives classic.
    SummaryStyle build() override;
    // The style at once, then stored; a failed write leaves it in memory only.
    void select(SummaryStyle style);
    // The style `delta` steps away (-1 or +1 from the card), stored like `select`.
    void step(int delta);
};

// Kept for the application's life.
extern const NotifierProvider<SummaryStyleController> summaryStyleProvider;
TALLOWEN_EXTERN_NOTIFIER(summaryStyleProvider);

}  // namespace tallowen
