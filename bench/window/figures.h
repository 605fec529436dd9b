#pragma once

// The figures of the main window's calendar, one source file each, declared by the executable's main.
namespace quorv::bench::window {

// Opening the meetings query and building the calendar's storage over it, against the same rows read
// through the sqlite3 C interface; and the absolute time of it.
void addStorageLoadFigures();
// A click on a meeting until its participants, assignments and attachments are read.
void addClickFigures();
// A meeting moved by a teammate until this side's calendar shows it (PostgreSQL only).
void addTeammateFigures();

} // namespace quorv::bench::window
