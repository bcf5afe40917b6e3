#pragma once
// Every call the windows make into the trajectory edition, as text ("QV_Open(65535,0)") in
// order, recorded on its way to the real library: the bound table's functions are replaced by
// recorders that pass each call on.
#include <QStringList>

struct TrajApi;

// Replaces every function of the table by its recorder (once per table).
void RecordCalls(TrajApi& api);
QStringList& RecordedCalls();
