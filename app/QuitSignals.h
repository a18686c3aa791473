#pragma once
// The signals that ask a process politely to end (Ctrl+C, a closed terminal, a shutdown, Ctrl+\) quit the
// game as the player would, so the session is saved first. Caught from the start of the process, so a
// signal during a long start ends the run right after it, saving too.
namespace app {

// Also lets a write past the file-size limit fail as a write (the log then goes quiet, the save reports
// its failure) instead of ending the process, and likewise a write to a closed pipe.
void CatchQuitSignals();
// Whether one of them has come.
bool QuitSignalled();
// Its number, 0 when none came.
int QuitSignal();

} // namespace app
