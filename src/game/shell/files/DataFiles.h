#ifndef VELMORA_DATA_FILES_H
#define VELMORA_DATA_FILES_H

// The lines that tell the player which data file is missing or damaged:
// "<file>: <reason>" on standard error, once per file and run, whatever
// reads the file again later. The game goes on as far as it can.

#include <string>

//! True the first time a file is named here, false after: what is wrong
//! with a file is told once a run.
bool FirstReportOf(const std::string& name);
//! Prints "<name>: <reason>" the first time name is reported; true then.
bool ReportDataFile(const std::string& name, const std::string& reason);
//! Reports a file that its reader could not take: "missing" when no file of
//! that name is in the working folder, the system's reason when it is there
//! but cannot be opened, else refused.
bool ReportUnreadFile(const std::string& name, const std::string& refused);
//! Forgets what was reported, so that tests start afresh.
void ResetDataFileReports();

#endif
