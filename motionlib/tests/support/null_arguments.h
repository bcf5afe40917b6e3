#pragma once
// Calls of an export with every pointer argument null and every other argument 1, for the
// tables that walk every export of an edition.
#include <type_traits>

namespace qvtest {

template <class T>
T NullOrOne() {
    if constexpr (std::is_pointer_v<T>)
        return nullptr;
    else
        return T(1);
}

template <class R, class... A>
constexpr bool TakesPointer(R (*)(A...)) {
    return (std::is_pointer_v<A> || ...);
}

template <class R, class... A>
int CallWithNulls(R (*function)(A...)) {
    return int(function(NullOrOne<A>()...));
}

}  // namespace qvtest
