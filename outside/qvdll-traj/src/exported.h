#pragma once
// The body of each of the edition's exports.
#include "export_guard.h"

#include <utility>

namespace traj {

// A call that cannot be made (the shared state held by another process past its time limit)
// fails as a failed request, and no exception reaches the caller.
template <class Body>
CmdResult Exported(Body&& body) noexcept {
    return qv::AtExportBoundary<CmdResult>(std::forward<Body>(body));
}

}  // namespace traj
