#pragma once

namespace quorv::app {

class SubcommandRegistry;

// quorv report-xls FILE: the assignments report as an Excel 97-2003 workbook.
void addReportCommands(SubcommandRegistry &registry);

} // namespace quorv::app
