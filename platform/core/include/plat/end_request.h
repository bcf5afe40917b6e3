#pragma once
// The program's request to end (a termination signal): waits on the host that may last long
// look at it and end early, so that the program can close as its window would.
namespace plat {

// Safe to call from a signal handler.
void RequestEnd() noexcept;
bool EndRequested() noexcept;
// The request has been answered (or the program goes on after all).
void ClearEndRequest() noexcept;

}  // namespace plat
