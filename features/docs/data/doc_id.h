#pragma once
#include <QString>

namespace tallowen {

// A new block id: a random (version 4) UUID from the system's secure random source, in lower-case
// hexadecimal, 8-4-4-4-12.
QString newDocId();

}  // namespace tallowen
