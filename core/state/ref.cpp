#include "core/state/ref.h"

#include "core/utils/errors.h"

namespace tallowen {

ElementBase& Ref::requireElement() const {
    if (!state_ || !state_->element) throw CancelledException();
    return *state_->element;
}

}  // namespace tallowen
