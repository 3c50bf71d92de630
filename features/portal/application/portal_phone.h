#pragma once
// The check of a contact phone number before the portal's settings are saved.
#include <QString>

namespace tallowen {

// Whether `text` is a valid international phone number: the calling code comes from its leading digits
// (after "+", or the exit code "00" or "011"; a number without either is read as if "+" stood before
// it), and the rest must follow the numbering rules of that code's country. A blank text is valid.
bool isValidPhoneNumber(const QString& text);

}  // namespace tallowen
