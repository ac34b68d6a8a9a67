// EDecisionOperator: how a decision group combines one more answer with its result so far.
#pragma once

#include <cstdint>

enum class EDecisionOperator : std::int32_t { None = 0, And = 1, Or = 2 };
