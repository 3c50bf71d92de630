#pragma once
// Small records that many portal services share.
#include <QString>

namespace tallowen {

// The id and the display name of a project, person, client or item in portal lists and pickers; each
// reader says from which keys it fills them.
struct PortalRef {
    QString id;
    QString name;
    friend bool operator==(const PortalRef&, const PortalRef&) = default;
};

// An amount of money in one currency (a text code as the service sends it, "eur"): the unpaid amounts of an
// organization, the overdue invoice amounts by currency.
struct OutstandingAmount {
    double amount = 0;
    QString currency;
    friend bool operator==(const OutstandingAmount&, const OutstandingAmount&) = default;
};

}  // namespace tallowen
