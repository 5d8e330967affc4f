/*
 * Opens, raises and closes one diagram's parameters spreadsheet through the application services,
 * keeping m_sheet current.
 */
#include "document/parameter_sheet_link.h"

#include "document/app_services.h"

void ParameterSheetLink::Show() { m_sheet = App().ShowParametersDocument(m_diagram, m_sheet); }

void ParameterSheetLink::Close() {
    if (!m_sheet) return;
    App().CloseParametersDocument(m_sheet);
    m_sheet = nullptr;
}
