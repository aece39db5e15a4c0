// VUDColumnTypes: the type table and the rules that turn a row of it into column metadata.
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"

#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::AutoPtr;
using Support::SqlTypeMetadata;
using Support::SqlTypeMetadataFactory;

namespace
{
// Turns a server type's OID and type modifier into the metadata of a result column. Describe finds
// the OID's row, switches on the row's rule to build the metadata, and then sets the data-source
// type and any character length. For a numeric without a declared precision, IsSizedByValues tells
// that the values matter, WidestNumeric measures them, and Describe takes the digits. The rows and
// their names are shared constants, and a row is recognised by its address, so rows are passed by
// reference and not copied.
constexpr VUDColumnTypeRow COLUMN_TYPES[] = {
#define VUD_COLUMN_TYPE(OID, NAME, RULE, LENGTH) {OID, NAME, VUDColumnRule::RULE_##RULE, LENGTH},
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.def"
};

// Compares neighbours with >=, so a repeated OID fails the build just as a misplaced one does.
constexpr bool IsInOidOrder()
{
    for (std::size_t i = 1; i < std::size(COLUMN_TYPES); ++i)
        if (COLUMN_TYPES[i - 1].oid >= COLUMN_TYPES[i].oid)
            return false;
    return true;
}
static_assert(IsInOidOrder(), "the type table is searched by OID and must be in OID order");
static_assert(std::size(COLUMN_TYPES) == 102, "25 types of their own rule and 77 shown as character data");

// Stands outside the table, so a walk from Begin to End does not meet it. Find returns this very
// object, and TypeName recognises it by its address.
constexpr VUDColumnTypeRow UNKNOWN_TYPE = {0, "unknown", VUDColumnRule::RULE_UNKNOWN, 0};

/// The OID of the one row of the numeric rule: every result's description asks whether a column is of it.
constexpr Oid NumericRuleOid()
{
    for (const VUDColumnTypeRow& row : COLUMN_TYPES)
        if (row.rule == VUDColumnRule::RULE_NUMERIC)
            return row.oid;
    return 0;
}
// NumericRuleOid stops at the first match and would not notice a second numeric row; this count
// lets the build reject one.
constexpr std::size_t NumericRuleRows()
{
    std::size_t rows = 0;
    for (const VUDColumnTypeRow& row : COLUMN_TYPES)
        rows += row.rule == VUDColumnRule::RULE_NUMERIC ? 1 : 0;
    return rows;
}
static_assert(NumericRuleRows() == 1, "one type of the numeric rule, whose OID IsSizedByValues compares");
constexpr Oid NUMERIC_RULE_OID = NumericRuleOid();
constexpr Oid TIMESTAMPTZ_OID = 1184;
constexpr Oid INTERVAL_OID = 1186;

/// The row's type name, made once per row as a constant that the descriptions share.
const Support::ovrin_wstring& TypeName(const VUDColumnTypeRow& in_row)
{
    // Filled on the first call, which C++ runs once even when threads race for it. The vector is
    // never deleted, so the names stay valid for descriptions still in use while the program
    // exits.
    static const std::vector<Support::ovrin_wstring>* const s_names = []
    {
        auto* names = new std::vector<Support::ovrin_wstring>();
        names->reserve(std::size(COLUMN_TYPES) + 1);
        for (const VUDColumnTypeRow& row : COLUMN_TYPES)
            names->push_back(Support::ovrin_wstring::Constant(Support::ovrin_wstring(row.name)));
        names->push_back(Support::ovrin_wstring::Constant(Support::ovrin_wstring(UNKNOWN_TYPE.name)));
        return names;
    }();
    // The index is the row's distance from the start of the table, and the unknown row's name sits
    // one past the table's last. A copied row would give a meaningless index.
    const std::size_t index = &in_row == &UNKNOWN_TYPE ? std::size(COLUMN_TYPES)
                                                       : static_cast<std::size_t>(&in_row - std::begin(COLUMN_TYPES));
    return (*s_names)[index];
}

/// The metadata of a SQL type with the row's name.
AutoPtr<SqlTypeMetadata> Make(SqlTypeMetadataFactory& in_factory, std::int16_t in_sqlType, bool in_unsigned,
                              Support::TDWBufferOwnership in_ownership, const VUDColumnTypeRow& in_row)
{
    AutoPtr<SqlTypeMetadata> metadata = in_factory.CreateNewSqlTypeMetadata(in_sqlType, in_unsigned, in_ownership);
    metadata->SetTypeName(TypeName(in_row));
    return metadata;
}

/// The length of a character row's column.
std::int32_t CharacterLength(const VUDColumnTypeRow& in_row, std::int32_t in_typmod, const VUDSettings& in_settings)
{
    switch (in_row.rule)
    {
    case VUDColumnRule::RULE_CHAR_FIXED:
    case VUDColumnRule::RULE_CHAR_INTERVAL:
        return in_row.length;
    case VUDColumnRule::RULE_CHAR_MAX_LONG_VARCHAR:
        return in_settings.m_maxLongVarchar;
    case VUDColumnRule::RULE_CHAR_TYPMOD_MINUS_4:
        // The server stores a declared character length plus 4: varchar(20) arrives as 24 and
        // gives 20. A modifier of -1 means no length was declared.
        return in_typmod == -1 ? in_settings.m_maxVarchar : in_typmod - 4;
    case VUDColumnRule::RULE_CHAR_TYPMOD:
    case VUDColumnRule::RULE_TIMETZ:
        return in_typmod == -1 ? in_settings.m_maxVarchar : in_typmod;
    default:
        // Unknown OIDs end up here as well as the rows that are plain MaxVarchar text.
        return in_settings.m_maxVarchar;
    }
}

/// Sets the length of character, wide-character and interval metadata; other types keep the factory's.
void SetCharacterLength(SqlTypeMetadata& io_metadata, std::int32_t in_length)
{
    // Describe calls this for every column, so the type test is what keeps a number, date or
    // binary column from having its length overwritten with 0.
    if (io_metadata.IsIntervalType() || io_metadata.IsCharacterType() || io_metadata.IsWideCharacterType())
        io_metadata.SetLength(static_cast<std::uint64_t>(static_cast<std::int64_t>(in_length)));
}

/// A long text type: wide under UseUnicode.
std::int16_t LongText(const VUDSettings& in_settings)
{
    return in_settings.m_useUnicode ? SQL_WLONGVARCHAR : SQL_LONGVARCHAR;
}

// ODBC 3 gave the date-time types new codes (SQL_TYPE_DATE is 91, SQL_DATE is 9), so the code must
// match the version the application asked for.
std::int16_t DateTime(bool in_odbc3, std::int16_t in_odbc3Type, std::int16_t in_odbc2Type)
{
    return in_odbc3 ? in_odbc3Type : in_odbc2Type;
}

/// A column whose service texts are longer than the standard sizes of its SQL type: its column size and display
/// size are the ones given, whatever its precision.
class TextSizedMetadata final : public SqlTypeMetadata
{
public:
    TextSizedMetadata(SqlTypeMetadataFactory& in_factory, std::uint64_t in_columnSize, std::uint64_t in_displaySize)
        : SqlTypeMetadata(in_factory), m_textColumnSize(in_columnSize), m_textDisplaySize(in_displaySize)
    {
    }

    // Overriding the getters keeps the sizes fixed: later calls that set precision or scale on
    // this object cannot change what these two return.
    std::uint64_t GetColumnSize() const override { return m_textColumnSize; }
    std::uint64_t GetDisplaySize() const override { return m_textDisplaySize; }
    // Must create this same class; a copy made as plain SqlTypeMetadata would lose both text
    // sizes.
    SqlTypeMetadata* Clone() const override { return new TextSizedMetadata(*this); }

private:
    std::uint64_t m_textColumnSize;
    std::uint64_t m_textDisplaySize;
};

/// The standard metadata of a SQL type with the row's name, sized as given.
AutoPtr<SqlTypeMetadata> MakeTextSized(SqlTypeMetadataFactory& in_factory, std::int16_t in_sqlType,
                                       const VUDColumnTypeRow& in_row, std::uint64_t in_size)
{
    // The object is created here because the factory's own create call would not yield this
    // subclass; the factory then fills in the standard fields of the SQL type.
    AutoPtr<SqlTypeMetadata> metadata(new TextSizedMetadata(in_factory, in_size, in_size));
    in_factory.SetupStandardMetadata(*metadata, in_sqlType, false, Support::TDW_BUFFER_OWNED);
    metadata->SetTypeName(TypeName(in_row));
    return metadata;
}

// The longest texts the service writes for the date-time types under DateStyle ISO, fraction aside.
constexpr std::uint64_t DATE_TEXT = 13;      // "4714-11-24 BC", "5874897-12-31"
constexpr std::uint64_t TIME_TEXT = 8;       // "24:00:00"
constexpr std::uint64_t OFFSET_TEXT = 9;     // "+05:53:28": a local mean time's offset has seconds
constexpr std::uint64_t TIMESTAMP_TEXT = 22; // "4714-11-24 00:00:00 BC" ("294276-12-31 23:59:59" is 21)
constexpr std::int16_t SERVER_FRACTION_DIGITS = 6;

/// The fraction digits of a time or timestamp: the declared precision, else the service's six.
std::int16_t FractionDigits(std::int32_t in_typmod)
{
    // A modifier of 3 gives 3 and 0 gives 0, while -1 (none declared) and anything from 6 up give
    // 6.
    return in_typmod >= 0 && in_typmod < SERVER_FRACTION_DIGITS ? static_cast<std::int16_t>(in_typmod)
                                                                : SERVER_FRACTION_DIGITS;
}

/// A time or timestamp of the fraction digits whose texts, fraction aside, have up to in_textLength characters.
AutoPtr<SqlTypeMetadata> MakeTimeOrTimestamp(SqlTypeMetadataFactory& in_factory, std::int16_t in_sqlType,
                                             const VUDColumnTypeRow& in_row, std::int16_t in_digits,
                                             std::uint64_t in_textLength)
{
    // The extra character is the decimal point, which is absent when there are no fraction digits.
    // Three digits add 4 characters, six add 7.
    const std::uint64_t fraction = in_digits > 0 ? static_cast<std::uint64_t>(in_digits) + 1 : 0;
    AutoPtr<SqlTypeMetadata> metadata = MakeTextSized(in_factory, in_sqlType, in_row, in_textLength + fraction);
    metadata->SetPrecision(in_digits);
    metadata->SetScale(in_digits);
    return metadata;
}

// A numeric without a declared precision is never described narrower than this.
constexpr std::uint32_t LEAST_NUMERIC_PRECISION = 28;
constexpr std::uint32_t LEAST_NUMERIC_SCALE = 6;

/// A numeric without a declared precision, sized to hold texts of the digits (see Describe).
AutoPtr<SqlTypeMetadata> MakeUnconstrainedNumeric(SqlTypeMetadataFactory& in_factory, const VUDColumnTypeRow& in_row,
                                                  const VUDColumnTypes::NumericDigits& in_digits)
{
    // With 30 integral and 2 fraction digits the scale is 6, the precision 30 + 6 = 36 and the
    // display size 38. With 5 and 2 the sum is only 11, so the precision rises to 28.
    const std::uint32_t scale = std::max(LEAST_NUMERIC_SCALE, in_digits.fraction);
    // Added in 64 bits, so two large 32-bit counts cannot wrap.
    const std::uint64_t precision =
        std::max<std::uint64_t>(LEAST_NUMERIC_PRECISION, std::uint64_t{in_digits.integral} + scale);
    AutoPtr<SqlTypeMetadata> metadata(new TextSizedMetadata(in_factory, precision, precision + 2));
    in_factory.SetupStandardMetadata(*metadata, SQL_NUMERIC, false, Support::TDW_BUFFER_OWNED);
    metadata->SetTypeName(TypeName(in_row));
    // The cast to 16 bits needs the cap, or a larger value could turn negative. The column size,
    // display size and octet length keep the uncapped precision.
    metadata->SetPrecision(static_cast<std::int16_t>(std::min<std::uint64_t>(precision, INT16_MAX)));
    metadata->SetScale(static_cast<std::int16_t>(std::min<std::uint32_t>(scale, INT16_MAX)));
    metadata->SetOctetLength(static_cast<std::int64_t>(precision + 2));
    return metadata;
}
} // namespace

namespace VUDColumnTypes
{
const VUDColumnTypeRow* Begin()
{
    return std::begin(COLUMN_TYPES);
}

const VUDColumnTypeRow* End()
{
    return std::end(COLUMN_TYPES);
}

const VUDColumnTypeRow& Find(Oid in_oid)
{
    // The binary search relies on the order asserted at compile time. For an OID not listed it
    // yields the next greater row or End, hence the test for End before the row is read and the
    // comparison of the OID after it.
    const VUDColumnTypeRow* row = std::lower_bound(
        Begin(), End(), in_oid, [](const VUDColumnTypeRow& in_row, Oid in_key) { return in_row.oid < in_key; });
    return row != End() && row->oid == in_oid ? *row : UNKNOWN_TYPE;
}

std::int16_t CharacterSqlType(Oid in_oid, std::int32_t in_length, const VUDSettings& in_settings)
{
    // 1042 is 1024 + 18, so clearing the bit 1024 maps both OIDs, and no others, to 18.
    const bool fixed = (in_oid & ~Oid(1024)) == 18; // "char" (18) and bpchar (1042)
    // Tested first, so a fixed-length type also becomes long text when it is too long. The limit
    // itself still fits: with MaxVarchar 255, a length of 255 stays CHAR or VARCHAR and 256
    // becomes long.
    if (in_settings.m_maxVarchar < in_length)
        return LongText(in_settings);
    if (in_settings.m_useUnicode)
        return fixed ? SQL_WCHAR : SQL_WVARCHAR;
    return fixed ? SQL_CHAR : SQL_VARCHAR;
}

bool IsIntervalColumn(const SqlTypeMetadata& in_metadata)
{
    const VUDColumnTypeRow& row = Find(INTERVAL_OID);
    // The data-source type alone is ambiguous: OID 66722 (65536 + 1186) leaves 1186 in the low 16
    // bits too. The type name settles it, because Describe takes the name from the row found by
    // the full OID.
    return in_metadata.GetDataSourceType() == static_cast<std::int16_t>(INTERVAL_OID) &&
           in_metadata.IsAnyCharacterType() && in_metadata.GetTypeName() == TypeName(row);
}

bool IsSizedByValues(Oid in_oid, std::int32_t in_typmod)
{
    // Must stay the same test as the one in Describe's numeric case; otherwise Describe would size
    // a column from digits that nobody measured.
    return in_typmod <= 0 && in_oid == NUMERIC_RULE_OID;
}

NumericDigits WidestNumeric(const pg_result* in_result, int in_column)
{
    // A nonzero format means binary, whose bytes are not decimal text and cannot be counted as
    // digits.
    if (PQfformat(in_result, in_column) != 0)
        return UNSEEN_NUMERIC_DIGITS;
    // Starts at zero digits, so a result with no rows, or with NULLs alone, leads Describe to its
    // least precision of 28 and scale of 6.
    NumericDigits widest;
    const int rows = PQntuples(in_result);
    for (int r = 0; r < rows; ++r)
    {
        const pg_cell cell = PQgetCell(in_result, r, in_column);
        // Also protects the read of the first character below, which needs at least one.
        if (cell.len <= 0)
            continue;
        const char* const end = cell.value + cell.len;
        // For -123.45 the sign is skipped, leaving 3 integral and 2 fraction digits.
        const char* digits = cell.value + (*cell.value == '-' || *cell.value == '+' ? 1 : 0);
        if (digits == end || *digits < '0' || *digits > '9')
            continue; // NaN and the infinities
        const char* point = std::find(digits, end, '.');
        // The two maxima are independent and may come from different rows: 1000 and 0.12345
        // together give 4 integral and 5 fraction digits, enough for both values.
        widest.integral = std::max(widest.integral, static_cast<std::uint32_t>(point - digits));
        // Without a point, find returns end, and the subtraction would give -1, which turns into a
        // huge unsigned count.
        if (point != end)
            widest.fraction = std::max(widest.fraction, static_cast<std::uint32_t>(end - point - 1));
    }
    return widest;
}

AutoPtr<SqlTypeMetadata> CreateCharacterMetaData(SqlTypeMetadataFactory& in_factory, Oid in_oid, std::int32_t in_length,
                                                 const VUDSettings& in_settings)
{
    // The length only helps to choose the SQL type here and is not stored in the metadata.
    // Describe stores it afterwards through SetCharacterLength.
    return in_factory.CreateNewSqlTypeMetadata(CharacterSqlType(in_oid, in_length, in_settings), true,
                                               Support::TDW_BUFFER_ATTACHED);
}

Description Describe(SqlTypeMetadataFactory& in_factory, Oid in_oid, std::int32_t in_typmod,
                     const VUDSettings& in_settings, bool in_odbc3, const NumericDigits& in_numericDigits)
{
    const VUDColumnTypeRow& row = Find(in_oid);
    const Support::TDWBufferOwnership owned = Support::TDW_BUFFER_OWNED;
    Description out;
    // Set by the cases that may produce character data. Where it stays 0, SetCharacterLength
    // ignores it for the types involved.
    std::int32_t length = 0;
    switch (row.rule)
    {
    case VUDColumnRule::RULE_BOOL:
        out.metadata = in_settings.m_boolsAsChar
                           ? Make(in_factory, SQL_VARCHAR, true, Support::TDW_BUFFER_ATTACHED, row)
                           : Make(in_factory, SQL_BIT, false, owned, row);
        // Takes effect only for the VARCHAR form; SQL_BIT is not a character type, so
        // SetCharacterLength passes over it.
        length = 5;
        break;
    case VUDColumnRule::RULE_BYTEA:
        out.isBinary = true;
        if (in_settings.m_byteaAsLongVarBinary)
        {
            out.metadata = Make(in_factory, SQL_LONGVARBINARY, false, owned, row);
            out.metadata->SetDisplaySize(0);
            out.metadata->SetHasKnownLength(false);
        }
        else
            out.metadata = Make(in_factory, SQL_VARBINARY, false, owned, row);
        break;
    case VUDColumnRule::RULE_BIGINT:
        out.metadata = Make(in_factory, SQL_BIGINT, false, owned, row);
        break;
    case VUDColumnRule::RULE_SMALLINT:
        out.metadata = Make(in_factory, SQL_SMALLINT, false, owned, row);
        break;
    case VUDColumnRule::RULE_INTEGER:
        out.metadata = Make(in_factory, SQL_INTEGER, false, owned, row);
        break;
    case VUDColumnRule::RULE_OID:
        // Server OIDs are unsigned 32-bit numbers, so the metadata must be unsigned for values
        // above 2147483647.
        out.metadata = Make(in_factory, SQL_INTEGER, true, owned, row);
        break;
    case VUDColumnRule::RULE_TEXT:
        // Here the setting alone decides between long and ordinary text; the length is not
        // compared with MaxVarchar as CharacterSqlType does.
        if (in_settings.m_textAsLongVarchar)
        {
            out.metadata = Make(in_factory, LongText(in_settings), true, Support::TDW_BUFFER_ATTACHED, row);
            length = in_settings.m_maxLongVarchar;
        }
        else
        {
            out.metadata = Make(in_factory, in_settings.m_useUnicode ? SQL_WVARCHAR : SQL_VARCHAR, true,
                                Support::TDW_BUFFER_ATTACHED, row);
            length = in_settings.m_maxVarchar;
        }
        break;
    case VUDColumnRule::RULE_REAL:
    case VUDColumnRule::RULE_FLOAT:
    {
        const bool real = row.rule == VUDColumnRule::RULE_REAL;
        out.metadata = Make(in_factory, real ? SQL_REAL : SQL_FLOAT, false, owned, row);
        out.metadata->SetColumnSize(real ? 9 : 17);
        out.metadata->SetPrecision(real ? 9 : 17);
        // With radix 10, the precision of 9 or 17 counts decimal digits and not bits.
        out.metadata->SetNumPrecRadix(10);
        out.metadata->SetScale(0);
        break;
    }
    case VUDColumnRule::RULE_ABSTIME:
        out.metadata = Make(in_factory, DateTime(in_odbc3, SQL_TYPE_TIMESTAMP, SQL_TIMESTAMP), false, owned, row);
        out.metadata->SetScale(0);
        out.metadata->SetPrecision(0);
        break;
    case VUDColumnRule::RULE_TIMESTAMP:
        // A timestamp with time zone and no declared precision takes 22 + 9 characters plus 7 for
        // the point and six digits, 38 in all. Declared with 3 digits it takes 35.
        out.metadata = MakeTimeOrTimestamp(in_factory, DateTime(in_odbc3, SQL_TYPE_TIMESTAMP, SQL_TIMESTAMP), row,
                                           FractionDigits(in_typmod),
                                           TIMESTAMP_TEXT + (in_oid == TIMESTAMPTZ_OID ? OFFSET_TEXT : 0));
        break;
    case VUDColumnRule::RULE_MONEY:
        out.metadata = Make(in_factory, SQL_DECIMAL, false, owned, row);
        out.metadata->SetIsFixedPrecScale(true);
        out.metadata->SetPrecision(38);
        break;
    case VUDColumnRule::RULE_DATE:
        out.metadata = MakeTextSized(in_factory, DateTime(in_odbc3, SQL_TYPE_DATE, SQL_DATE), row, DATE_TEXT);
        break;
    case VUDColumnRule::RULE_TIMETZ:
        // The character form leaves through its own break; without the setting, control runs on
        // into the time case.
        if (in_settings.m_timetzAsVarchar)
        {
            length = CharacterLength(row, in_typmod, in_settings);
            out.metadata = CreateCharacterMetaData(in_factory, in_oid, length, in_settings);
            out.metadata->SetTypeName(TypeName(row));
            break;
        }
        [[fallthrough]];
    case VUDColumnRule::RULE_TIME:
        // Both rules arrive here, so the row's rule decides whether room for an offset is added. A
        // plain time without a declared precision takes 8 + 7 = 15 characters, one with a zone and
        // 3 digits 8 + 9 + 4 = 21.
        out.metadata =
            MakeTimeOrTimestamp(in_factory, DateTime(in_odbc3, SQL_TYPE_TIME, SQL_TIME), row, FractionDigits(in_typmod),
                                TIME_TEXT + (row.rule == VUDColumnRule::RULE_TIMETZ ? OFFSET_TEXT : 0));
        break;
    case VUDColumnRule::RULE_NUMERIC:
        // No precision was declared, so the modifier holds nothing to unpack and the measured
        // digits size the column.
        if (in_typmod <= 0)
        {
            out.metadata = MakeUnconstrainedNumeric(in_factory, row, in_numericDigits);
            break;
        }
        out.metadata = Make(in_factory, SQL_NUMERIC, false, owned, row);
        // The modifier packs precision and scale into two 16-bit halves and adds 4. For
        // numeric(10,2) it is 655366; less 4 that is 655362, whose high half is 10 and low half 2.
        out.metadata->SetPrecision(static_cast<std::int16_t>((in_typmod - 4) >> 16));
        out.metadata->SetScale(static_cast<std::int16_t>((in_typmod - 4) & 0xFFFF));
        break;
    case VUDColumnRule::RULE_GUID:
        out.metadata = Make(in_factory, SQL_GUID, false, owned, row);
        break;
    case VUDColumnRule::RULE_GEOMETRY:
    case VUDColumnRule::RULE_VARBYTE:
        out.isBinary = true;
        // The two rules differ in two points: varbyte is made unsigned, and only geometry is
        // marked as having no known length.
        out.metadata = Make(in_factory, SQL_LONGVARBINARY, row.rule == VUDColumnRule::RULE_VARBYTE, owned, row);
        out.metadata->SetDisplaySize(0);
        if (row.rule == VUDColumnRule::RULE_GEOMETRY)
            out.metadata->SetHasKnownLength(false);
        break;
    case VUDColumnRule::RULE_GEOGRAPHY:
        out.isBinary = true;
        out.metadata = Make(in_factory, SQL_LONGVARBINARY, true, owned, row);
        out.metadata->SetDisplaySize(16384000);
        break;
    case VUDColumnRule::RULE_SUPER:
        // Long text whatever MaxVarchar is, because the type is chosen here and not through
        // CharacterSqlType.
        out.metadata = Make(in_factory, LongText(in_settings), true, Support::TDW_BUFFER_ATTACHED, row);
        length = 4194304;
        break;
    default: // the character rows and the unknown OIDs
        // The length must come first, since it also decides the type: varchar(300) has modifier
        // 304, and with MaxVarchar 255 the resulting 300 makes it long text. An unknown OID gets
        // exactly MaxVarchar and so never becomes long.
        length = CharacterLength(row, in_typmod, in_settings);
        out.metadata = CreateCharacterMetaData(in_factory, in_oid, length, in_settings);
        out.metadata->SetTypeName(TypeName(row));
        if (row.rule == VUDColumnRule::RULE_CHAR_INTERVAL)
            out.metadata->SetPrecision(static_cast<std::int16_t>(row.length));
        break;
    }
    // Set for every rule, unknown OIDs included. IsIntervalColumn relies on it together with the
    // type name.
    out.metadata->SetDataSourceType(static_cast<std::int16_t>(in_oid & 0xFFFF));
    // Runs after the switch because it needs both the finished SQL type and the length chosen
    // there.
    SetCharacterLength(*out.metadata, length);
    return out;
}
} // namespace VUDColumnTypes
} // namespace PostgreSQLODBC
} // namespace Ovrin
