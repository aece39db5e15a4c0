// VLMetadataFilter: parsing the list and matching a cell against its values.
#include "DSI/Client/VLMetadataFilter.h"

#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "Support/Assertions.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
/// The pieces of the list: none for NULL or "%" (complete) and for a blank list (not complete); otherwise the
/// pieces between commas after one trailing comma is dropped, empty ones and a NULL last one included.
std::vector<ovrin_wstring> TrimBlanksAndParseCommaSeparatedStringForTableType(ovrin_wstring io_value,
                                                                              bool& out_isComplete)
{
    // Both constants are created on the first call and not deleted, so they stay usable while the
    // process shuts down.
    static const ovrin_wstring* const s_all = new ovrin_wstring(L"%");
    static const ovrin_wstring* const s_comma = new ovrin_wstring(L",");
    std::vector<ovrin_wstring> pieces;
    // This test comes before trimming, so only a bare "%" means every row. A "%" with blanks
    // around it goes on and becomes an ordinary value.
    if (io_value.IsNull() || io_value == *s_all)
    {
        out_isComplete = true;
        return pieces;
    }
    out_isComplete = false;
    io_value.Trim();
    if (io_value.IsEmpty())
        return pieces;
    // A single comma is dropped, so "TABLE,VIEW," gives the two pieces TABLE and VIEW and no third
    // one.
    if (io_value.GetLength() > 0 && ',' == io_value.CharAt(io_value.GetLength() - 1))
        io_value.Remove(io_value.GetLength() - 1, 1);
    int position = 0;
    do
    {
        // Tokenize moves the position on and sets it to -1 at the end. Testing after the push
        // keeps the piece that arrives together with -1, which ParseFilter then checks for NULL.
        pieces.push_back(io_value.Tokenize(position, *s_comma));
    } while (-1 != position);
    return pieces;
}
} // namespace

VLMetadataFilter::VLMetadataFilter(IConnection& in_connection, const ovrin_wstring& in_filterValue,
                                   const ovrin_wstring& in_identifierQuoteChar, DSIOutputMetadataColumnTag in_tag,
                                   bool in_isWide)
    : StringMetadataFilter(in_connection, in_tag, in_isWide), m_filterValue(in_filterValue), m_matchNothing(false)
{
    // The list is parsed once here and Filter works on the result; m_filterValue keeps the text as
    // it was given.
    m_filterValues = ParseFilter(in_filterValue, in_identifierQuoteChar, m_matchNothing);
}

// The base is built afresh from the connection, tag and width, so the copy has its own cell and
// does not share the other's current row. The parsed values are copied because the quote character
// needed to parse again is not kept.
VLMetadataFilter::VLMetadataFilter(const VLMetadataFilter& in_other)
    : StringMetadataFilter(in_other.GetConnection(), in_other.GetTag(), in_other.IsWide()),
      m_filterValue(in_other.m_filterValue), m_filterValues(in_other.m_filterValues),
      m_matchNothing(in_other.m_matchNothing)
{
}

VLMetadataFilter::~VLMetadataFilter() = default;

AutoPtr<DSIMetadataFilter> VLMetadataFilter::Clone() const
{
    return AutoPtr<DSIMetadataFilter>(new VLMetadataFilter(*this));
}

bool VLMetadataFilter::Filter() const
{
    // A blank list and "%" both leave m_filterValues empty, so this flag has to be tested before
    // the emptiness check or a blank list would pass every row.
    if (m_matchNothing)
        return false;
    if (m_filterValues.empty())
        return true;
    // NULL cells are rejected only after the pass-all case, so "%" lets them through.
    if (IsCellNull())
        return false;
    const ovrin_wstring cell = DecodeCell();
    for (const ovrin_wstring& value : m_filterValues)
    {
        // The false argument asks for a comparison without regard to case, so the value "table"
        // passes a cell holding TABLE.
        if (cell.IsEqual(value, false))
            return true;
    }
    return false;
}

void VLMetadataFilter::LogFilter(ILogger* in_log) const
{
    LogLine(in_log, "VLMetadataFilter",
            [this]
            {
                static const ovrin_wstring* const s_separator = new ovrin_wstring(L", ");
                return "Filter strings are (in UTF-8): " +
                       ovrin_wstring::Join(m_filterValues.begin(), m_filterValues.end(), *s_separator).GetAsUTF8();
            });
}

void VLMetadataFilter::Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const
{
    OVRIN_ASSERT(in_metadataRestrictionGenerator);
    in_metadataRestrictionGenerator->Visit(this);
}

void VLMetadataFilter::GetStringFilterValue(ovrin_wstring& out_value) const
{
    out_value = m_filterValue;
}

std::vector<ovrin_wstring> VLMetadataFilter::ParseFilter(const ovrin_wstring& in_filterValue,
                                                         const ovrin_wstring& in_identifierQuoteChar,
                                                         bool& out_matchNothing)
{
    static const ovrin_wstring* const s_singleQuote = new ovrin_wstring(L"'");
    bool isComplete = false;
    std::vector<ovrin_wstring> values = TrimBlanksAndParseCommaSeparatedStringForTableType(in_filterValue, isComplete);
    // A blank list has no pieces and is not complete, which sets the flag; "%" has no pieces but
    // is complete, which clears it.
    out_matchNothing = values.empty() && !isComplete;
    for (ovrin_wstring& value : values)
    {
        // The constructor calls this method, so a NULL piece means that no filter object comes
        // into being.
        if (value.IsNull())
            OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::InvalidFilterVal)));
        const bool hasQuote = !in_identifierQuoteChar.IsNull() && !in_identifierQuoteChar.IsEmpty();
        // Single quotes are tried only when no pair of identifier quotes was removed, so a piece
        // loses one layer of quotes at most.
        if (!hasQuote || !StripQuotes(value, in_identifierQuoteChar))
            StripQuotes(value, *s_singleQuote);
        // Trimming after the quotes are gone removes blanks from inside them too: both ' VIEW '
        // and an unquoted VIEW with blanks around it end as VIEW.
        value.Trim();
    }
    return values;
}

bool VLMetadataFilter::StripQuotes(ovrin_wstring& io_value, const ovrin_wstring& in_quote)
{
    const int openQuotePos = io_value.Find(in_quote);
    if (-1 == openQuotePos)
        return false;
    // For 'VIEW' the opening quote is at 0, the start is 1 and the closing quote is at 5, so four
    // characters are kept. Text outside the pair is lost, and a doubled quote counts as an open
    // and a close, not as an escaped quote.
    const int start = openQuotePos + in_quote.GetLength();
    const int closeQuotePos = io_value.Find(in_quote, start);
    if (-1 == closeQuotePos)
        return false;
    OVRIN_ASSERT(closeQuotePos > openQuotePos);
    io_value = io_value.Substr(start, closeQuotePos - start);
    return true;
}
} // namespace DSI
} // namespace Ovrin
