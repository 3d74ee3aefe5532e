// Calendar days and their texts.
#include "model/CalendarDate.h"

namespace tw {

bool IsRealDate(CalendarDate) {
    return false;
}
std::optional<CalendarDate> ReadIsoDate(std::string_view) {
    return std::nullopt;
}
std::optional<CalendarDate> ReadInvoiceDate(std::string_view) {
    return std::nullopt;
}
std::string IsoDateText(CalendarDate) {
    return {};
}
std::string InvoiceDateText(CalendarDate) {
    return {};
}
CalendarDate AddDays(CalendarDate date, int) {
    return date;
}
int DaysFrom(CalendarDate, CalendarDate) {
    return 0;
}

}  // namespace tw
