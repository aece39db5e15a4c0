// The interval fields of the committed interval vector files (gen_interval_*_vectors.py): kinds by name, field lists,
// and the SQL and application images built from them.
#pragma once

#include "TypedDataWrapper/TDWType.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace OvrinTest
{
/// The SQL interval type of a kind as the scripts name it ("DAY", "HOUR_TO_SECOND", ...); std::out_of_range for any
/// other name.
Ovrin::Support::TDWType IntervalKindNamed(const std::string& in_name);

/// The space-separated numbers of a vector field, each taken to its low 32 bits; reading stops at the first
/// non-number.
std::vector<std::uint32_t> IntervalFieldWords(const std::string& in_text);

/// The image of a SQL interval value of the type: its fields (the fraction last for the kinds with seconds), then the
/// sign byte (1 when negative); the rest of the image is zero.
std::string SqlIntervalImage(Ovrin::Support::TDWType in_type, const std::vector<std::uint32_t>& in_fields,
                             bool in_negative);

/// The same image from the kind's fields and, for the kinds with seconds, the fraction after them; a count of fields
/// other than the kind's fails the calling test.
std::string SqlIntervalImage(Ovrin::Support::TDWType in_type, std::initializer_list<std::uint32_t> in_fields,
                             std::uint32_t in_fraction, bool in_negative);

/// The bytes of an application interval structure: interval_sign and the five words of intval (day-second order; a
/// year-month value shares the first two), the type and any missing words zero.
std::string CIntervalBytes(const std::vector<std::uint32_t>& in_words, std::int16_t in_sign);
} // namespace OvrinTest
