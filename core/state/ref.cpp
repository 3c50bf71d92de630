/*
 * Resolves a Ref's shared state to the live element or its container, throwing CancelledException
 * when either the state or its element pointer is null.
 */
#include "core/state/ref.h"

#include "core/utils/errors.h"

namespace tallowen {

ElementBase& Ref::requireElement() const {
    if (!state_ || !state_->element) throw CancelledException();
    return *state_->element;
}

Container& Ref::container() const {
    if (!state_ || !state_->element) throw CancelledException();
    return *state_->container;
}

}  // namespace tallowen
