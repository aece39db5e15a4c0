// VUDInsertBatcher: the head and the row of a single-row INSERT, repeated into batches of numbered markers.
#include "PostgreSQLODBC/DataEngine/VUDInsertBatcher.h"

#include "Support/Assertions.h"

#include <algorithm>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
Support::ovrin_wstring ToWString(const std::u16string& in_text)
{
    Support::ovrin_wstring result;
    const int bytes = static_cast<int>(in_text.size() * sizeof(char16_t));
    char16_t* out = result.GetWritableBuffer(bytes);
    std::copy(in_text.begin(), in_text.end(), out);
    result.ReleaseWritableBuffer(bytes);
    return result;
}
} // namespace

std::uint32_t VUDInsertBatcher::RowsPerStatement(std::uint32_t in_numParams)
{
    if (0 == in_numParams)
        return 0;
    return in_numParams > MAX_MARKERS ? 1 : MAX_MARKERS / in_numParams;
}

VUDInsertBatcher::VUDInsertBatcher() = default;
VUDInsertBatcher::~VUDInsertBatcher() = default;

Support::ODBCEscaper& VUDInsertBatcher::Escaper()
{
    if (!m_escaper)
        m_escaper.emplace();
    return *m_escaper;
}

bool VUDInsertBatcher::Plan(const Support::ovrin_wstring& in_statement, std::uint32_t in_numParams,
                            std::uint64_t in_numSets, Support::PlainStringRule in_rule)
{
    m_numParams = 0;
    m_numSets = 0;
    m_rowsPerStatement = 0;
    m_batchCount = 0;
    // Without markers every row would be the same constant row, and there is nothing to divide the limit by.
    const std::uint32_t rows = RowsPerStatement(in_numParams);
    if (0 == rows || !IsBatchableSetCount(in_numSets) || !Analyse(in_statement, in_numParams, in_rule))
        return false;
    m_numParams = in_numParams;
    m_numSets = in_numSets;
    m_rowsPerStatement = rows;
    m_batchCount = in_numSets <= rows ? 1 : (in_numSets + rows - 1) / rows;
    return true;
}

bool VUDInsertBatcher::Analyse(const Support::ovrin_wstring& in_statement, std::uint32_t in_numParams,
                               Support::PlainStringRule in_rule)
{
    if (m_analysed && m_analysedParams == in_numParams && m_analysedRule == in_rule &&
        m_analysedStatement == in_statement)
        return m_batchable;
    m_analysed = false;
    m_batchable = false;
    m_head.clear();
    m_row.clear();
    m_fullBatch = NumberedText();
    m_otherBatch = NumberedText();

    m_replacer.Reset();
    m_replacer.SetParameterReplacer(false);
    const Support::ovrin_wstring rewritten = Escaper().Apply(m_replacer, in_statement, in_rule);
    m_parser.ProcessStatement(rewritten, in_rule);
    if (1 == m_parser.GetQueryCount() && m_parser.IsInsertWithValuesStatement() &&
        !m_parser.IsInsertWithValuesWithMultipleRows() && m_parser.IsRowTheWholeTail())
    {
        const std::size_t open = static_cast<std::size_t>(m_parser.GetIndexOfFirstOpenBracketAfterInsertValues());
        const std::size_t close = static_cast<std::size_t>(m_parser.GetIndexOfFirstCloseBracketAfterInsertValues());
        const char16_t* text = rewritten.GetConstBuffer();
        m_head.assign(text, open);
        m_row.assign(text + open, close - open + 1);

        // Every marker of the statement must sit in the row, or the repeated rows would not carry the sets: one
        // row more must add exactly the statement's markers.
        m_replacer.Reset();
        Escaper().Apply(m_replacer, ToWString(m_head + m_row), in_rule);
        const std::uint32_t once = m_replacer.GetNumParams();
        m_replacer.Reset();
        Escaper().Apply(m_replacer, ToWString(m_head + m_row + u"," + m_row), in_rule);
        m_batchable = once == in_numParams && m_replacer.GetNumParams() == 2 * in_numParams;
    }
    m_analysedStatement = in_statement;
    m_analysedParams = in_numParams;
    m_analysedRule = in_rule;
    m_analysed = true;
    return m_batchable;
}

VUDInsertBatcher::Batch VUDInsertBatcher::MakeBatch(std::uint64_t in_index)
{
    OVRIN_ASSERT(in_index < m_batchCount);
    const std::uint64_t first = in_index * m_rowsPerStatement;
    const std::uint32_t rows =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(m_rowsPerStatement, m_numSets - first));

    // The numbered text depends only on the statement and the row count: kept for the full batch and for the last
    // other count, it is built and numbered once for all the executions of a statement with arrays of one size.
    NumberedText& kept = rows == m_rowsPerStatement ? m_fullBatch : m_otherBatch;
    if (kept.rows != rows)
    {
        std::u16string text;
        text.reserve(m_head.size() + rows * (m_row.size() + 1));
        text += m_head;
        for (std::uint32_t j = 0; j < rows; ++j)
        {
            if (0 != j)
                text += u',';
            text += m_row;
        }
        m_replacer.Reset();
        const Support::ovrin_wstring numbered = Escaper().Apply(m_replacer, ToWString(text), m_analysedRule);
        kept.rows = 0;
        kept.text = numbered.GetAsUTF8();
        kept.markers = m_replacer.GetNumParams();
        kept.rows = rows;
    }
    return Batch{kept.text, rows, first, kept.markers};
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
