#pragma once
// The edge between a library's C exports and the C++ inside them. A C caller cannot catch an
// exception, and one that crosses an extern "C" function ends its program, so every export of
// our libraries runs its body through AtExportBoundary. Header only: it is shared by libraries
// that link nothing of each other (the translator links nothing of the project at all).
#include <utility>

namespace plat {

// The result of `body`; when an exception escapes it, the result of `failed`, which is called
// inside the handler (it may look at std::current_exception()) and must not throw itself.
template <class Body, class Failed>
auto AtExportBoundary(Body&& body, Failed&& failed) noexcept -> decltype(std::forward<Body>(body)()) {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return std::forward<Failed>(failed)();
    }
}

}  // namespace plat
