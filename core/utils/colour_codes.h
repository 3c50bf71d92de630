#pragma once
// The palettes of colours a person picks from, as the hex texts the service stores. They are data shared by
// screens and records (the colour an epic gets when it has none), so they live here and not in the theme.
#include <QStringList>

namespace tallowen {

// The 24 project colours, in the order they are offered; the first is a new project's colour.
const QStringList& projectColourCodes();
// The colours of a custom column's options, in order: the project colours with the first one a shade
// bluer ("#154c9b"), as stored options have it.
const QStringList& optionColourCodes();
// The five colours of epics, phases and roadmap items, in order; the first is the colour of one without.
const QStringList& planningColourCodes();

}  // namespace tallowen
