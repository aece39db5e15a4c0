// VUDInsertBatcher: turns a single-row INSERT executed with several parameter sets into multi-row INSERT texts
// whose markers stay within one protocol message.
#pragma once

#include "PostgreSQLODBC/DataEngine/VUDQueryParser.h"
#include "PostgreSQLODBC/DataEngine/VUDReplacer.h"
#include "Support/ODBCEscaper.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// One statement's batches: Plan once per execution, then MakeBatch for each batch in order. Serves one
/// execution at a time; the escape rewriter is made with the first statement analysed, the scanner with the batcher.
/// What depends only on the statement is worked out once for it (the statement's analysis, the numbered text of a batch
/// of a given row count), so executing the same statement again repeats none of that text work.
class VUDInsertBatcher
{
public:
    /// The most markers one message carries, and the most parameter sets batched.
    static constexpr std::uint32_t MAX_MARKERS = 32767;

    /// One multi-row INSERT.
    struct Batch
    {
        std::string text;       // UTF-8, markers numbered ($1) ... from 1
        std::uint32_t rows;     // rows (parameter sets) it carries
        std::uint64_t firstSet; // 0-based index of its first parameter set
        std::uint32_t markers;  // markers in the text: rows x markers per row
    };

    /// Only 2 to MAX_MARKERS parameter sets are batched.
    static bool IsBatchableSetCount(std::uint64_t in_numSets) { return in_numSets >= 2 && in_numSets <= MAX_MARKERS; }

    /// Rows per statement for in_numParams markers per row: MAX_MARKERS / p, 1 from 32768 markers on, and 0 for a
    /// statement without markers (which is never batched).
    static std::uint32_t RowsPerStatement(std::uint32_t in_numParams);

    VUDInsertBatcher();
    ~VUDInsertBatcher();

    VUDInsertBatcher(const VUDInsertBatcher&) = delete;
    VUDInsertBatcher& operator=(const VUDInsertBatcher&) = delete;

    /// True when the statement (as given to Prepare, escapes not yet rewritten, its plain literals read under
    /// in_rule as Prepare read them) is one INSERT with a single VALUES row that nothing but blanks, comments and ";"
    /// follows, carries in_numParams markers, all of them in the row, and in_numSets is a batchable count. False
    /// leaves the caller to execute the sets one by one. The rewriter's and the replacer's exceptions pass through.
    bool Plan(const Support::ovrin_wstring& in_statement, std::uint32_t in_numParams, std::uint64_t in_numSets,
              Support::PlainStringRule in_rule);

    /// After a true Plan: the number of statements, ceil(sets / rows per statement).
    std::uint64_t GetBatchCount() const { return m_batchCount; }
    std::uint32_t GetRowsPerStatement() const { return m_rowsPerStatement; }

    /// Batch in_index (0-based, below GetBatchCount) with its markers numbered. Assertion exception outside the
    /// planned batches; the rewriter's exceptions pass through.
    Batch MakeBatch(std::uint64_t in_index);

    /// The scanner of the last statement analysed, for its findings.
    const VUDQueryParser& GetParser() const { return m_parser; }

private:
    /// Whether the statement with in_numParams markers is one batchable INSERT; m_head and m_row hold its parts
    /// when it is. Worked out once per statement, marker count and rule.
    bool Analyse(const Support::ovrin_wstring& in_statement, std::uint32_t in_numParams,
                 Support::PlainStringRule in_rule);

    /// A batch's numbered text and its marker count, for a row count.
    struct NumberedText
    {
        std::uint32_t rows = 0; // 0: none kept
        std::string text;
        std::uint32_t markers = 0;
    };

    /// The rewriter, made on first use (most statements are never batched).
    Support::ODBCEscaper& Escaper();

    std::optional<Support::ODBCEscaper> m_escaper;
    VUDReplacer m_replacer;
    VUDQueryParser m_parser;
    Support::ovrin_wstring m_analysedStatement; // the statement the analysis below is of
    std::uint32_t m_analysedParams = 0;
    Support::PlainStringRule m_analysedRule = Support::PlainStringRule::STANDARD; // also the batches' rule
    bool m_analysed = false;
    bool m_batchable = false;
    std::u16string m_head;
    std::u16string m_row;
    NumberedText m_fullBatch;  // a batch of the rows per statement
    NumberedText m_otherBatch; // the last batch of another row count
    std::uint32_t m_numParams = 0;
    std::uint64_t m_numSets = 0;
    std::uint32_t m_rowsPerStatement = 0;
    std::uint64_t m_batchCount = 0;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
