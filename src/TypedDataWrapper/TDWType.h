// TDWType: the one type code of every application (C) type and SQL type, and the small enumerations of descriptions.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// C types 0 to 37, SQL types 39 to 80 (TDWTypes.def). 38 has no enumerator: the type of a description whose
/// type is not set yet (TDW_TYPE_UNSET).
enum TDWType : std::int32_t
{
#define TDW_C_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, IMAGE, IMAGE_SIZE) NAME = VALUE,
#define TDW_SQL_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE, IMAGE_SIZE) NAME = VALUE,
#include "TypedDataWrapper/TDWTypes.def"
    TDW_FIRST_C_TYPE = TDW_C_CHAR,
    TDW_LAST_C_TYPE = TDW_C_CUSTOM,
    TDW_FIRST_SQL_TYPE = TDW_SQL_CHAR,
    TDW_LAST_SQL_TYPE = TDW_SQL_CUSTOM
};

/// The type of a fresh description, before a factory sets it.
constexpr TDWType TDW_TYPE_UNSET = static_cast<TDWType>(38);

/// Rows of every table indexed by TDWType.
constexpr int TDW_TYPE_COUNT = 81;

static_assert(TDW_C_CUSTOM == 37 && TDW_SQL_CHAR == 39 && TDW_SQL_CUSTOM == 80, "fixed type-code ranges");
static_assert(TDW_LAST_SQL_TYPE + 1 == TDW_TYPE_COUNT, "81 type codes");

/// Bytes of one value of the type in memory (IMAGE_SIZE of TDWTypes.def): the ODBC structure of a C type, the value
/// a SQL value holder stores; 0 when variable or none.
constexpr std::uint32_t GetTDWImageSize(TDWType in_type)
{
    switch (in_type)
    {
#define TDW_C_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, IMAGE, IMAGE_SIZE)                                            \
    case NAME:                                                                                                         \
        return IMAGE_SIZE;
#define TDW_SQL_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE, IMAGE_SIZE)                               \
    case NAME:                                                                                                         \
        return IMAGE_SIZE;
#include "TypedDataWrapper/TDWTypes.def"
    }
    return 0;
}

/// Whether value holders own their variable-length buffer or point at a caller's.
enum TDWBufferOwnership : std::int32_t
{
    TDW_BUFFER_OWNED = 0,
    TDW_BUFFER_ATTACHED = 1
};

/// The classes of a type: the ten flags of a description (in their field order), and GUID, which only the type
/// utilities report.
enum TDWTypeFlag : std::uint16_t
{
    TDW_FLAG_APPROXIMATE_NUMERIC = 1u << 0,
    TDW_FLAG_BINARY = 1u << 1,
    TDW_FLAG_CHARACTER = 1u << 2,
    TDW_FLAG_DATETIME = 1u << 3,
    TDW_FLAG_EXACT_NUMERIC = 1u << 4,
    TDW_FLAG_INTEGER = 1u << 5,
    TDW_FLAG_INTERVAL = 1u << 6,
    TDW_FLAG_LOB = 1u << 7,
    TDW_FLAG_TIME = 1u << 8,
    TDW_FLAG_WIDE_CHARACTER = 1u << 9,
    TDW_FLAG_GUID = 1u << 10
};

/// How the length of a character or binary type counts.
enum TDWLengthUnit : std::int32_t
{
    TDW_LENGTH_OCTETS = 0,     // the stored octet length is authoritative
    TDW_LENGTH_CODE_UNITS = 1, // code units of the encoding (bytes for binary types)
    TDW_LENGTH_CODE_POINTS = 2 // code points (character types only)
};
} // namespace Support
} // namespace Ovrin
