#pragma once
// The observable-state container: include this one header.
#include "core/state/async_value.h"
#include "core/state/container.h"
#include "core/state/family.h"
#include "core/state/providers.h"
#include "core/state/ref.h"
