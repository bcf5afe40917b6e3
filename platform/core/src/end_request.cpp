#include "plat/end_request.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<bool> g_endRequested{false};
// A signal handler may only touch a lock-free atomic.
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void RequestEnd() noexcept { g_endRequested.store(true); }

bool EndRequested() noexcept { return g_endRequested.load(); }

void ClearEndRequest() noexcept { g_endRequested.store(false); }

}  // namespace plat
