#pragma once
// The router's builders of the quote and invoice pages, from the path's id and the address's
// "changeRequestId" and "clientId".
class QWidget;

namespace tallowen {

class Container;
class DeskRouteMatch;

QWidget* deskCpQuoteCreateScreen(const DeskRouteMatch& match, Container& container);
QWidget* deskCpQuoteScreen(const DeskRouteMatch& match, Container& container);
QWidget* deskCpInvoiceCreateScreen(const DeskRouteMatch& match, Container& container);
QWidget* deskCpInvoiceEditScreen(const DeskRouteMatch& match, Container& container);
QWidget* deskCpInvoiceScreen(const DeskRouteMatch& match, Container& container);

}  // namespace tallowen
