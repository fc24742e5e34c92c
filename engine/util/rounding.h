#pragma once

namespace engine {

// Rounds to two decimals the way stage maps expect: in single precision, the value times 100
// is rounded to the nearest integer with ties to even, then divided by 100. The tie is judged
// on the float product, so 1.005f (stored as 1.00499999...) times 100 is exactly 100.5 and
// becomes 1.0.
float RoundToTwoDecimals(float value);

// Nearest integer, ties to even, independent of the floating-point rounding mode.
float RoundHalfToEven(float value);

}  // namespace engine
