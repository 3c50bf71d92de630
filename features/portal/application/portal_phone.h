#pragma once
// The check of a contact phone number before the portal's settings are saved.
#include <QString>

namespace tallowen {

// Whether `text` is a valid international phone number: the calling code comes from its leading digits
// (after "+", or the exit code "00" or "011"; a number without either is read as if "+" stood before
// it), and the rest must follow the numbering rules of that code's country. A blank text is valid.
// The rules are opened at the first check; without them every number passes and the reason is logged.
bool isValidPhoneNumber(const QString& text);
// The module of the rules the next check opens (tests: one that does not exist).
void setPhoneRulesFileName(const QString& fileName);

}  // namespace tallowen
