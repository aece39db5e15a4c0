// IntervalParserFacade: builds the parser on first use.
#include "Support/IntervalParser/IntervalParserFacade.h"

#include "Support/IntervalParser/IntervalParser.h"

namespace Ovrin
{
namespace Support
{
IntervalParserFacade::IntervalParserFacade() = default;

IntervalParserFacade::~IntervalParserFacade() = default;

bool IntervalParserFacade::Parse(std::span<const char> in_text, IntervalData& out_data)
{
    if (m_parser.IsNull())
        m_parser.Attach(new IntervalParser());
    return m_parser->Parse(in_text, out_data);
}
} // namespace Support
} // namespace Ovrin
