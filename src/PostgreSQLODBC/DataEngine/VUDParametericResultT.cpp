// VUDParametericResultT: the sixteen result-set instances (fetch mode x BoolsAsChar x limit), one template whose
// differences are compile-time branches: their construction, cells and bulk fetch, and the factory that picks one.
// Their moves and close are in VUDParametericResultTCursor.cpp.
#include "PostgreSQLODBC/DataEngine/VUDParametericResultT.h"

#include "DSI/Client/IBulkProcessor.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/Bulk/BuildColumnSegment.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"
#include "PostgreSQLODBC/DataEngine/Internal/VUDParametericResultTInternal.h"
#include "PostgreSQLODBC/DataEngine/VUDBinaryCell.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/Assertions.h"
#include "Support/NumberCast.h"
#include "TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
using Internal::RESULT_T_LOG_CLASS;

constexpr Oid RESULT_BOOL_OID = 16;

constexpr Oid RESULT_MONEY_OID = 790;

/// One cell: its text (the protocol result's or the copied row's own, which money rewriting changes in place) and
/// length (-1 for NULL).
struct CellText
{
    char* text;
    std::int32_t length;
};
} // namespace

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::VUDParametericResultT(
    VUDClient& in_client, pg_result* in_result, Support::ILogger* in_log, bool in_describeOnly, bool in_odbc3,
    std::int32_t in_executionNumber, std::uint64_t in_maxRows, VUDResultColumnCache* in_columns)
    : VUDResultSet(KIND, in_client, in_result, in_log, in_describeOnly, in_odbc3, in_executionNumber, in_maxRows,
                   in_columns)
{
    if constexpr (KIND == EXEC_WHOLE_RESULT)
    {
        m_rowIter = PQgetRowIter(m_pgResult);
        // The whole result is this result set's from here on, without a copy: the connection's next statement (of any
        // statement of it, on any thread) no longer releases the rows it reads. A description is read whole below.
        if (!m_describeOnly && m_client->ReleaseCurrentResult(m_pgResult))
            m_ownedResult.Reset(m_pgResult);
    }
    else if constexpr (KIND == EXEC_MULTIPLE_STATEMENTS)
    {
        // Every row, whatever the limit: the client releases the protocol result when it reads the next one.
        const int columns = PQnfields(m_pgResult);
        const int rows = PQntuples(m_pgResult);
        m_copiedRows.reserve(rows > 0 ? static_cast<std::size_t>(rows) : 0);
        for (int r = 0; r < rows; ++r)
        {
            std::vector<std::pair<std::string, bool>> row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetvalue(m_pgResult, r, c), PQgetisnull(m_pgResult, r, c) == 0);
            m_copiedRows.push_back(std::move(row));
        }
    }
    // A description was read whole by the constructors: the client's description is replaced by the connection's
    // next describe, which may be another statement's, so nothing of it is kept.
    if (m_describeOnly)
    {
        m_pgResult = nullptr;
        m_rowIter = nullptr;
    }
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::~VUDParametericResultT() = default;

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
inline bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::RetrieveCell(std::uint16_t in_column,
                                                                                Support::SqlData* io_data,
                                                                                long in_offset, long in_maxSize,
                                                                                long* out_remaining)
{
    CellText cell{};
    if constexpr (KIND == EXEC_WHOLE_RESULT)
    {
        cell = {m_currentRow[in_column].value, m_currentRow[in_column].len};
    }
    else if constexpr (KIND == EXEC_MULTIPLE_STATEMENTS)
    {
        std::pair<std::string, bool>& copied = m_copiedRows[m_currentRowIndex][in_column];
        cell = {copied.first.data(), copied.second ? static_cast<std::int32_t>(copied.first.size()) : -1};
    }
    else
    {
        const pg_cell found = PQgetCell(m_pgResult, static_cast<int>(m_currentRowIndex), in_column);
        cell = {found.value, found.len};
    }
    if (cell.length < 0)
    {
        io_data->SetNull(true);
        return false;
    }
    const VUDResultColumns::Column& column = (*m_columnSet)[in_column];
    const Oid oid = column.oid;
    const Support::TDWType type = column.type;
    switch (type)
    {
    case Support::TDW_SQL_CHAR:
    case Support::TDW_SQL_VARCHAR:
    case Support::TDW_SQL_LONGVARCHAR:
    case Support::TDW_SQL_WCHAR:
    case Support::TDW_SQL_WVARCHAR:
    case Support::TDW_SQL_WLONGVARCHAR:
    {
        if constexpr (BOOLS_AS_CHAR)
        {
            // On the column's whole OID: a user type whose OID only shares its low 16 bits with bool keeps its text.
            if (oid == RESULT_BOOL_OID)
            {
                // Read only: character cells are attached, never written.
                cell.text = const_cast<char*>(VUDServerTextCell::BoolAsCharText(cell.text, cell.length));
                cell.length = 1;
            }
        }
        const long remaining = cell.length - in_offset;
        const bool more = in_maxSize != -1 && remaining > in_maxSize;
        io_data->AttachBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(cell.text) + in_offset),
                              static_cast<unsigned int>(more ? in_maxSize : remaining));
        if (out_remaining)
            *out_remaining = remaining;
        return more;
    }
    case Support::TDW_SQL_BIT:
        io_data->GetBuffer()[0] = cell.length > 0 && cell.text[0] == 't' ? 1 : 0;
        return false;
    case Support::TDW_SQL_BINARY:
    case Support::TDW_SQL_VARBINARY:
    case Support::TDW_SQL_LONGVARBINARY:
        return VUDBinaryCell::Retrieve(cell.text, cell.length,
                                       VUDBinaryCell::IsHexForm(cell.text, cell.length, column.format, oid), in_offset,
                                       in_maxSize, *io_data, out_remaining);
    case Support::TDW_SQL_TYPE_DATE:
    case Support::TDW_SQL_TYPE_TIMESTAMP:
    case Support::TDW_SQL_NUMERIC:
    case Support::TDW_SQL_DECIMAL:
    case Support::TDW_SQL_SSMALLINT:
    case Support::TDW_SQL_USMALLINT:
    case Support::TDW_SQL_SINTEGER:
    case Support::TDW_SQL_UINTEGER:
    case Support::TDW_SQL_SBIGINT:
    case Support::TDW_SQL_UBIGINT:
    case Support::TDW_SQL_REAL:
    case Support::TDW_SQL_FLOAT:
    case Support::TDW_SQL_DOUBLE:
    case Support::TDW_SQL_TYPE_TIME:
    case Support::TDW_SQL_GUID:
        break;
    default:
        return false;
    }
    // The server's text, parsed when the value is first read (infinities replaced, money rewritten in place).
    auto* textValue = m_textHolders[in_column](io_data);
    OVRIN_ASSERT_MSG(textValue != nullptr, "%s", "a text-backed value for a server-text column");
    VUDServerTextCell::Attach(*textValue, type, cell.text, static_cast<std::uint32_t>(cell.length),
                              oid == RESULT_MONEY_OID && m_client->GetSettings().m_moneyAsDecimal);
    return false;
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::RetrieveData(std::uint16_t in_column,
                                                                         Support::SqlData* io_data, long in_offset,
                                                                         long in_maxSize)
{
    return RetrieveCell(in_column, io_data, in_offset, in_maxSize, nullptr);
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
long VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::RetrieveData(std::uint16_t in_column,
                                                                         Support::SqlData& io_data,
                                                                         std::uint64_t in_offset, long in_maxSize)
{
    const long offset = OVRIN_NUMBER_CAST_THROW(long, in_offset);
    long remaining = DSI::RETRIEVE_NO_TOTAL;
    if (RetrieveCell(in_column, &io_data, offset, in_maxSize, &remaining))
        return remaining;
    return io_data.IsNull() ? 0 : static_cast<long>(io_data.GetLength());
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
bool VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::IsBulkFetchSupported(std::set<std::uint32_t>& io_columns)
{
    if constexpr (KIND == EXEC_SINGLE_ROW || KIND == EXEC_DECLARE_FETCH)
    {
        (void)io_columns;
        return false;
    }
    else
    {
        VUDRowSource rows;
        std::uint64_t rowCount = 0;
        if constexpr (KIND == EXEC_MULTIPLE_STATEMENTS)
        {
            rows.copied = &m_copiedRows;
            rowCount = m_copiedRows.size();
        }
        else if (m_pgResult != nullptr && (HoldsAllRows() || !m_endOfResults))
        {
            // A borrowed protocol result may be released by the client once the later results are read: the builders
            // then stand over no rows.
            rows.result = m_pgResult;
            rowCount = static_cast<std::uint64_t>(std::max(PQntuples(m_pgResult), 0));
        }
        std::uint64_t rowsLeft = rowCount > m_consumedCount ? rowCount - m_consumedCount : 0;
        if constexpr (HAS_LIMIT)
            rowsLeft = VUDBulkFetcher::BlockRowCount(rowsLeft, m_consumedCount, m_maxRows);
        return m_bulkFetcher.Accept(
            io_columns, m_columnSet->HasBinaryColumn(),
            [this, &rows](std::uint16_t in_column)
            {
                // Bool shown as character data by the column's whole OID, as for a
                // single cell: a user type sharing bool's low 16 bits keeps its text.
                const std::int16_t sourceType =
                    (*m_columnSet)[in_column].oid == RESULT_BOOL_OID ? VUD_BOOL_AS_CHAR_SOURCE_TYPE : std::int16_t(0);
                return BuildColumnSegment(rows, (*m_columnSet)[in_column].type, sourceType, in_column);
            },
            rowsLeft);
    }
}

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
unsigned long
VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>::BulkFetch(unsigned long in_rowCount,
                                                                 const std::vector<DSI::IBulkProcessor*>& in_processors)
{
    if constexpr (KIND == EXEC_SINGLE_ROW || KIND == EXEC_DECLARE_FETCH)
    {
        // Never accepted a set: the base refuses the call.
        return VUDResultSet::BulkFetch(in_rowCount, in_processors);
    }
    else
    {
        DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, RESULT_T_LOG_CLASS, "BulkFetch");
        // Counted in rows handed out (by moves and blocks alike), which is what the limit bounds.
        std::uint64_t rows = in_rowCount;
        if constexpr (HAS_LIMIT)
            rows = VUDBulkFetcher::BlockRowCount(in_rowCount, m_consumedCount, m_maxRows);
        if (m_closed)
            rows = 0;
        if constexpr (KIND == EXEC_WHOLE_RESULT)
        {
            // Once the later results are read the client may have released a borrowed protocol result: the builders
            // over it are not run again.
            if (m_endOfResults && !HoldsAllRows())
                rows = 0;
        }
        if (0 == rows)
        {
            if constexpr (KIND == EXEC_WHOLE_RESULT)
                NextResultUnderLimit();
            return 0;
        }
        // The workers read the rows only while this thread waits here: nothing on this thread writes into the
        // protocol result (money rewritten in place) while a block runs.
        const std::uint64_t delivered = m_bulkFetcher.Fetch(rows, m_consumedCount, in_processors);
        m_consumedCount += delivered;
        if constexpr (KIND == EXEC_WHOLE_RESULT)
        {
            if (delivered < in_rowCount)
                NextResultUnderLimit();
        }
        // The position is that of the last row delivered, so the next move stands on the first row not delivered.
        m_position = m_consumedCount > 0 ? m_consumedCount - 1 : 0;
        m_bulkCount = delivered;
        return static_cast<unsigned long>(delivered);
    }
}

// The factory's table: one maker per instance, at index kind * 4 + BoolsAsChar * 2 + limit. Each maker instantiates
// its class and the members defined above; VUDParametericResultTCursor.cpp instantiates the moves' members for the
// same rows. (No explicit instantiation of the whole class here: the other source instantiates members of the same
// classes, and in a unity batch GCC would then emit every member of all sixteen, used or not.)

namespace
{
using MakeResultSet = VUDResultSet* (*)(VUDClient&, pg_result*, Support::ILogger*, bool, bool, std::int32_t,
                                        std::uint64_t, VUDResultColumnCache*);

template <ExecType KIND, bool BOOLS_AS_CHAR, bool HAS_LIMIT>
VUDResultSet* MakeInstance(VUDClient& in_client, pg_result* in_result, Support::ILogger* in_log, bool in_describeOnly,
                           bool in_odbc3, std::int32_t in_executionNumber, std::uint64_t in_maxRows,
                           VUDResultColumnCache* in_columns)
{
    return new VUDParametericResultT<KIND, BOOLS_AS_CHAR, HAS_LIMIT>(
        in_client, in_result, in_log, in_describeOnly, in_odbc3, in_executionNumber, in_maxRows, in_columns);
}

/// The table's index of an instance.
constexpr std::size_t InstanceIndex(ExecType in_kind, bool in_boolsAsChar, bool in_hasLimit)
{
    return static_cast<std::size_t>(in_kind) * 4 + (in_boolsAsChar ? 2 : 0) + (in_hasLimit ? 1 : 0);
}

constexpr std::array<MakeResultSet, 16> INSTANCES = {
#define VUD_RESULT_INSTANCE(KIND, BOOLS_AS_CHAR, HAS_LIMIT) &MakeInstance<KIND, BOOLS_AS_CHAR, HAS_LIMIT>,
#include "PostgreSQLODBC/DataEngine/VUDParametericResultTInstances.def"
};

/// True when every row of the instance list stands at its index, and the rows fill the table.
constexpr bool InstancesInIndexOrder()
{
    std::size_t next = 0;
    bool ordered = true;
#define VUD_RESULT_INSTANCE(KIND, BOOLS_AS_CHAR, HAS_LIMIT)                                                            \
    ordered = ordered && InstanceIndex(KIND, BOOLS_AS_CHAR, HAS_LIMIT) == next++;
#include "PostgreSQLODBC/DataEngine/VUDParametericResultTInstances.def"
    return ordered && next == INSTANCES.size();
}

static_assert(InstancesInIndexOrder(), "the instance list is in the order of the factory's index, every index once");
static_assert(EXEC_SINGLE_ROW == 0 && EXEC_DECLARE_FETCH == 1 && EXEC_WHOLE_RESULT == 2 &&
                  EXEC_MULTIPLE_STATEMENTS == 3,
              "the instance table is indexed by the kind's number");
} // namespace

VUDResultSet* VUDResultSet::CreateVUDResultSet(ExecType in_kind, VUDClient& in_client, pg_result* in_result,
                                               Support::ILogger* in_log, bool in_describeOnly, bool in_odbc3,
                                               std::int32_t in_executionNumber, std::uint64_t in_maxRows,
                                               VUDResultColumnCache* in_columns)
{
    const std::size_t index = InstanceIndex(in_kind, in_client.GetSettings().m_boolsAsChar, in_maxRows != 0);
    OVRIN_ASSERT_MSG(index < INSTANCES.size(), "%s", "a known fetch mode");
    return INSTANCES[index](in_client, in_result, in_log, in_describeOnly, in_odbc3, in_executionNumber, in_maxRows,
                            in_columns);
}

namespace VUDResultSetSeam
{
VUDResultSetPtr Create(VUDClient& in_client, pg_result* in_result, Support::ILogger* in_log, bool in_describes,
                       bool in_odbc3, std::int32_t in_executionNumber, std::uint64_t in_maxRows,
                       VUDResultColumnCache* in_columns)
{
    // The kind of the running execution: the executor set the client's declare-and-fetch switch for it.
    const ExecType kind = in_client.GetCopyRows()
                              ? EXEC_MULTIPLE_STATEMENTS
                              : VUDResultSet::ChooseExecType(in_client.GetSettings(), in_client.GetDeclareFetch());
    return VUDResultSetPtr(VUDResultSet::CreateVUDResultSet(kind, in_client, in_result, in_log, in_describes, in_odbc3,
                                                            in_executionNumber, in_maxRows, in_columns));
}
} // namespace VUDResultSetSeam
} // namespace PostgreSQLODBC
} // namespace Ovrin
