#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Numbers as text, in the invariant culture ("." decimal point, "," group separator).
//
// An empty format gives the shortest text that reads back to the same value, in fixed
// notation unless the exponent is large ("1E+15", "1E-05"; for floats from "1E+07").
// Formats:
//   "0.0#", "#,##0.00", "0" ...  custom: '0' a digit always shown, '#' a digit shown when
//                                significant, ',' between integer digits groups thousands;
//                                literal text may come before and after ('quoted' or plain).
//   "F"n / "N"n                  n decimals (default 2), "N" with groups.
//   "D"n                         integers only, at least n digits.
//   "G"                          same as the empty format.
// Floating values are first taken to 15 significant digits (7 for float) and then rounded
// half away from zero on those decimal digits, so 1.005 formats as "1.01" with "0.0#" and
// 0.125 as "0.13". Unsupported formats throw FormatError.
std::string FormatNumber(double value, std::string_view format = {});
std::string FormatNumber(float value, std::string_view format = {});
std::string FormatNumber(std::int64_t value, std::string_view format = {});
std::string FormatNumber(std::uint64_t value, std::string_view format = {});

}  // namespace engine
