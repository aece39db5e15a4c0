// ProviderTypesResultAdapter: loading the type rows with their OLE DB values, choosing one best match per DBTYPE,
// and the cursor over the restricted rows.
#include "DSI/Client/OLEDB/ProviderTypesResultAdapter.h"

#include "DSI/IConnection.h"
#include "Support/Assertions.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstring>
#include <memory>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// The columns of the OLE DB type-information layout that are converted.
constexpr std::uint16_t DATA_TYPE = 1;
// These numbers are zero-based: LoadRows counts columns from 0, so 6 is the seventh column. They
// index the wrapped result's columns and the cells of a stored row alike.
constexpr std::uint16_t IS_NULLABLE = 6;
constexpr std::uint16_t CASE_SENSITIVE = 7;
constexpr std::uint16_t SEARCHABLE = 8;
constexpr std::uint16_t UNSIGNED_ATTRIBUTE = 9;
constexpr std::uint16_t FIXED_PREC_SCALE = 10;
constexpr std::uint16_t AUTO_UNIQUE_VALUE = 11;
// Not in the replacement table below, so this column keeps the wrapped metadata; LoadRows reads it
// to sort rows into best matches and others.
constexpr std::uint16_t BEST_MATCH = 19;

// Each entry must agree in width with the bytes LoadRows stores for that column, since
// RetrieveData copies them out raw: two bytes for DATA_TYPE, four for SEARCHABLE and one for each
// SQL_BIT flag.
constexpr SchemaColumnReplacement PROVIDER_TYPES_REPLACEMENTS[] = {
    {DATA_TYPE, "DATA_TYPE", SQL_SMALLINT, true, false},
    {IS_NULLABLE, "IS_NULLABLE", SQL_BIT, false, true},
    {CASE_SENSITIVE, "CASE_SENSITIVE", SQL_BIT, false, false},
    {SEARCHABLE, "SEARCHABLE", SQL_INTEGER, true, false},
    {UNSIGNED_ATTRIBUTE, "UNSIGNED_ATTRIBUTE", SQL_BIT, false, true},
    {FIXED_PREC_SCALE, "FIXED_PREC_SCALE", SQL_BIT, false, false},
    {AUTO_UNIQUE_VALUE, "AUTO_UNIQUE_VALUE", SQL_BIT, false, false},
};

template <typename T> std::vector<unsigned char> BytesOf(T in_value)
{
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &in_value, sizeof(T));
    return bytes;
}

// Accepts cells of any width: a one-byte flag fills only the first byte of the zeroed value, an
// empty cell gives 0, and bytes past the second are ignored.
std::int16_t Int16OfBytes(const std::vector<unsigned char>& in_bytes)
{
    std::int16_t value = 0;
    std::memcpy(&value, in_bytes.data(), std::min(sizeof(value), in_bytes.size()));
    return value;
}

/// The preference within one family of types: the preferred, the middle and the least preferred type.
struct Preference
{
    std::int16_t best;
    std::int16_t middle;
    std::int16_t worst;
};
constexpr Preference CHARACTER_PREFERENCE{SQL_VARCHAR, SQL_CHAR, SQL_LONGVARCHAR};
constexpr Preference WIDE_CHARACTER_PREFERENCE{SQL_WVARCHAR, SQL_WCHAR, SQL_WLONGVARCHAR};
constexpr Preference BINARY_PREFERENCE{SQL_VARBINARY, SQL_BINARY, SQL_LONGVARBINARY};

/// Whether a later row of the family replaces the remembered best one.
bool Replaces(const Preference& in_preference, std::int16_t in_remembered, std::int16_t in_type)
{
    // The second half of this test keeps a repeated row of the least preferred type from replacing
    // the first one.
    return (in_preference.worst == in_remembered && in_preference.worst != in_type) ||
           (in_preference.middle == in_remembered && in_preference.best == in_type);
}
} // namespace

// The iterators can start at m_rows.end() because the class declares m_rows before them, so it is
// already constructed. Until TakeResult runs, the range is empty and Move answers false.
ProviderTypesResultAdapter::ProviderTypesResultAdapter(IConnection& in_connection, bool in_hasDataType,
                                                       std::uint16_t in_dataType, bool in_hasBestMatch,
                                                       bool in_bestMatch)
    : SchemaResultAdapter(in_connection), m_rangeBegin(m_rows.end()), m_rangeEnd(m_rows.end()), m_current(m_rows.end()),
      m_started(false), m_hasDataTypeRestriction(in_hasDataType), m_dataTypeRestriction(in_dataType),
      m_hasBestMatchRestriction(in_hasBestMatch), m_bestMatchRestriction(in_bestMatch)
{
}

ProviderTypesResultAdapter::~ProviderTypesResultAdapter() = default;

void ProviderTypesResultAdapter::TakeResult(AutoPtr<IResult> in_result)
{
    // The default Conversions and the empty column list mean the base makes no buffers and
    // converts nothing; LoadRows has its own buffers and conversions.
    Adopt(std::move(in_result), PROVIDER_TYPES_REPLACEMENTS, std::size(PROVIDER_TYPES_REPLACEMENTS), {}, Conversions());
    // Clearing invalidates the three iterators, so each branch below must set both ends of the
    // range again before the cursor is used.
    m_rows.clear();
    LoadRows();
    if (!m_hasDataTypeRestriction)
    {
        m_rangeBegin = m_rows.begin();
        m_rangeEnd = m_rows.end();
    }
    else if (!m_hasBestMatchRestriction)
    {
        // False sorts before true, so this range spans both groups of the DBTYPE, best matches
        // first. A DBTYPE with no rows gives two equal iterators and thus an empty range.
        m_rangeBegin = m_rows.lower_bound(Key(m_dataTypeRestriction, false));
        m_rangeEnd = m_rows.upper_bound(Key(m_dataTypeRestriction, true));
    }
    else
    {
        // The key's flag means "not a best match", hence the negation: asking for best matches
        // looks up (DBTYPE, false).
        std::tie(m_rangeBegin, m_rangeEnd) = m_rows.equal_range(Key(m_dataTypeRestriction, !m_bestMatchRestriction));
    }
    m_current = m_rangeBegin;
    m_started = false;
}

void ProviderTypesResultAdapter::LoadRows()
{
    // Taken from the wrapped result and not from this adapter's GetSelectColumns, because the
    // buffers must have the source types, not the replaced ones.
    IColumns* const columns = m_result->GetSelectColumns();
    const std::uint16_t columnCount = columns->GetColumnCount();
    m_dataNeeded.assign(columnCount, false);
    std::vector<std::unique_ptr<SqlData>> buffers;
    for (std::uint16_t column = 0; column < columnCount; ++column)
    {
        // Every column is requested, since whole rows are stored before the caller's own
        // SetDataNeeded calls can matter; those only touch m_dataNeeded.
        m_result->SetDataNeeded(column, true);
        buffers.emplace_back(
            GetConnection().GetSqlDataFactory()->CreateNewSqlData(*columns->GetColumn(column)->GetMetadata()).Detach());
    }
    const SqlDataTypeUtilities& utilities = *GetConnection().GetSqlDataTypeUtilities();
    // The stored iterators stay valid while more rows are added, because inserting into a multimap
    // does not invalidate iterators.
    std::map<std::uint16_t, Rows::iterator> bestRows; // the best row stored for each DBTYPE
    std::optional<std::int16_t> rememberedCharacter, rememberedWide, rememberedBinary;

    m_result->SetCursorType(DSI_FORWARD_ONLY);
    while (m_result->Move(DSI_DIR_NEXT, 1))
    {
        // All buffers are filled before any cell is converted, because DATA_TYPE at 1 also needs
        // UNSIGNED_ATTRIBUTE at 9.
        for (std::uint16_t column = 0; column < columnCount; ++column)
            m_result->RetrieveData(column, *buffers[column], 0, RETRIEVE_ALL_DATA);
        // Copies the bytes out, since the same buffers are overwritten by the next row.
        const auto bytes = [&buffers](std::uint16_t in_column) -> Cell
        {
            SqlData& data = *buffers[in_column];
            if (data.IsNull())
                return std::nullopt;
            return std::vector<unsigned char>(data.GetBuffer(), data.GetBuffer() + data.GetLength());
        };
        // Cells start without a value, so each case below that assigns nothing leaves a NULL.
        Row row(columnCount);
        std::int16_t type = 0;
        std::uint16_t dbType = 0;
        bool isBest = true; // a row without BEST_MATCH counts as a best match
        for (std::uint16_t column = 0; column < columnCount; ++column)
        {
            const Cell value = bytes(column);
            switch (column)
            {
            case DATA_TYPE:
                if (value)
                {
                    type = Int16OfBytes(*value);
                    // A result too short to have the attribute, or a NULL in it, counts as signed.
                    const Cell isUnsigned = columnCount > UNSIGNED_ATTRIBUTE ? bytes(UNSIGNED_ATTRIBUTE) : Cell();
                    dbType = utilities.GetDBTYPEForSQLType(type, !isUnsigned || 0 == Int16OfBytes(*isUnsigned));
                    row[column] = BytesOf(dbType);
                }
                break;
            case IS_NULLABLE:
                // Only 0 and 1 become a flag; any other number, such as 2 for unknown nullability
                // in ODBC, is stored as NULL.
                if (value && (1 == Int16OfBytes(*value) || 0 == Int16OfBytes(*value)))
                    row[column] = BytesOf<unsigned char>(1 == Int16OfBytes(*value) ? 1 : 0);
                break;
            case CASE_SENSITIVE:
            case UNSIGNED_ATTRIBUTE:
            case FIXED_PREC_SCALE:
            case AUTO_UNIQUE_VALUE:
                if (value)
                    row[column] = BytesOf<unsigned char>(1 == Int16OfBytes(*value) ? 1 : 0);
                break;
            case SEARCHABLE:
                // The ODBC codes 0 to 3 become 1 to 4 in OLE DB, so 3 is stored as 4. A value of 4
                // or more is left NULL.
                if (value && Int16OfBytes(*value) < 4)
                    row[column] = BytesOf<std::uint32_t>(static_cast<std::uint32_t>(Int16OfBytes(*value) + 1));
                break;
            case BEST_MATCH:
            {
                const std::vector<unsigned char> match = value ? *value : BytesOf<unsigned char>(1);
                // Any nonzero byte counts as true, whatever the column's width. Interval types are
                // never best matches; this test relies on type having been set at column 1, before
                // the loop gets to column 19.
                isBest = std::any_of(match.begin(), match.end(), [](unsigned char in_byte) { return 0 != in_byte; }) &&
                         !utilities.IsIntervalType(type);
                row[column] = match;
                break;
            }
            default:
                row[column] = value;
                break;
            }
        }

        // Keeps the BEST_MATCH cell in step with the key when a row loses its place; a result
        // without that column has no cell to change.
        const auto demote = [columnCount](Row& io_row)
        {
            if (columnCount > BEST_MATCH)
                io_row[BEST_MATCH] = BytesOf<unsigned char>(0);
        };
        const auto fileBest = [&](Row&& in_row)
        { bestRows[dbType] = m_rows.emplace(Key(dbType, false), std::move(in_row)); };
        const auto fileOther = [&](Row&& in_row) { m_rows.emplace(Key(dbType, true), std::move(in_row)); };
        if (!isBest)
        {
            fileOther(std::move(row));
            continue;
        }
        // Stays null for a type outside the three families; for such a type the first best-match
        // row of a DBTYPE wins and later ones are demoted.
        std::optional<std::int16_t>* remembered = nullptr;
        const Preference* preference = nullptr;
        if (utilities.IsCharacterType(type))
            remembered = &rememberedCharacter, preference = &CHARACTER_PREFERENCE;
        else if (utilities.IsWideCharacterType(type))
            remembered = &rememberedWide, preference = &WIDE_CHARACTER_PREFERENCE;
        else if (utilities.IsBinaryType(type))
            remembered = &rememberedBinary, preference = &BINARY_PREFERENCE;

        const auto stored = bestRows.find(dbType);
        // The first best-match row of a family is filed as best at once, and its type is what
        // later rows of the family are measured against.
        if (remembered && !*remembered)
        {
            *remembered = type;
            fileBest(std::move(row));
        }
        else if (remembered && bestRows.end() != stored && Replaces(*preference, **remembered, type))
        {
            // The stored best row takes the new row's cells; its old cells are filed as not best.
            Row old = std::move(stored->second->second);
            // Only the cells change hands: the entry keeps its key (DBTYPE, false), so the
            // iterator in bestRows still points to the current best row.
            stored->second->second = std::move(row);
            *remembered = type;
            demote(old);
            fileOther(std::move(old));
        }
        else if (remembered || bestRows.end() != stored)
        {
            demote(row);
            fileOther(std::move(row));
        }
        else
        {
            fileBest(std::move(row));
        }
    }
    // Everything is in memory now, so the adapter's own cursor methods no longer touch the wrapped
    // result.
    m_result->CloseCursor();
}

void ProviderTypesResultAdapter::CloseCursor()
{
    // Moving to the end makes Move answer false until SetCursorType rewinds the range; the rows
    // are kept.
    m_current = m_rangeEnd;
}

void ProviderTypesResultAdapter::SetDataNeeded(std::uint16_t in_column, bool in_dataNeeded)
{
    // Only recorded for GetDataNeeded: RetrieveData delivers any cell whatever its flag. A column
    // beyond the result is ignored.
    if (in_column < m_dataNeeded.size())
        m_dataNeeded[in_column] = in_dataNeeded;
}

bool ProviderTypesResultAdapter::GetDataNeeded(std::uint16_t in_column)
{
    return in_column < m_dataNeeded.size() && m_dataNeeded[in_column];
}

bool ProviderTypesResultAdapter::RetrieveData(std::uint16_t in_column, SqlData* io_data, long in_offset,
                                              long in_maxSize)
{
    // Needs a preceding Move that answered true, and a column within the row.
    OVRIN_ASSERT(m_rangeEnd != m_current && in_column < m_current->second.size());
    const Cell& cell = m_current->second[in_column];
    if (!cell)
    {
        io_data->SetNull(true);
        return false;
    }
    io_data->SetNull(false);
    const std::size_t length = cell->size();
    const std::size_t offset = in_offset < 0 ? 0 : static_cast<std::size_t>(in_offset);
    // The whole cell is delivered from its first byte; in_offset plays no part here.
    if (RETRIEVE_ALL_DATA == in_maxSize)
    {
        io_data->SetLength(static_cast<unsigned int>(length));
        ovrin_memcpy(io_data->GetBuffer(), io_data->GetLength(), cell->data(), length);
        return false;
    }
    // Must come before the subtraction below, which would wrap around on unsigned values.
    if (offset > length)
    {
        io_data->SetLength(0);
        return false;
    }
    // For a cell of 10 bytes, offset 4 and size 4 deliver 4 bytes and answer true, as 8 is less
    // than 10; offset 8 then delivers the last 2 and answers false.
    const std::size_t count = std::min(length - offset, static_cast<std::size_t>(in_maxSize < 0 ? 0 : in_maxSize));
    // The length is set before the copy because GetLength is passed on as the size of the
    // destination.
    io_data->SetLength(static_cast<unsigned int>(count));
    ovrin_memcpy(io_data->GetBuffer(), io_data->GetLength(), cell->data() + offset, count);
    return offset + count < length;
}

void ProviderTypesResultAdapter::MarkCell(std::uint16_t)
{
    OVRIN_ASSERT_MSG(false, "%s", "Should never be called!");
}

bool ProviderTypesResultAdapter::GetRowCount(std::uint64_t& out_rowCount)
{
    // Counts by walking the range, so the cost grows with its rows; the cursor's position has no
    // influence.
    out_rowCount = static_cast<std::uint64_t>(std::distance(m_rangeBegin, m_rangeEnd));
    return true;
}

void ProviderTypesResultAdapter::SetCursorType(DSICursorType in_cursorType)
{
    OVRIN_ASSERT(in_cursorType == DSI_FORWARD_ONLY);
    // Puts the cursor before the first row again, so the rows can be read more than once, even
    // after CloseCursor.
    m_current = m_rangeBegin;
    m_started = false;
}

void ProviderTypesResultAdapter::SetFetchRowsetSize(unsigned long) {}

// Always advances by one row; the offset argument is ignored.
bool ProviderTypesResultAdapter::Move(DSIDirection in_direction, long)
{
    OVRIN_ASSERT(DSI_DIR_NEXT == in_direction);
    if (m_rangeEnd == m_current)
        return false;
    // The first call stays on the first row of the range, and only later calls step forward.
    if (m_started)
        ++m_current;
    m_started = true;
    // A row is a best match when its key says "not a best match" is false.
    while (m_rangeEnd != m_current && m_hasBestMatchRestriction && m_current->first.second == m_bestMatchRestriction)
        ++m_current;
    return m_rangeEnd != m_current;
}
} // namespace DSI
} // namespace Ovrin
