#include "core/utils/record.h"

#include "core/json/iso_date.h"

namespace tallowen::record_detail {

QString fieldText(const QDateTime& v) {
    return formatIsoDateTime(v);
}

}  // namespace tallowen::record_detail
