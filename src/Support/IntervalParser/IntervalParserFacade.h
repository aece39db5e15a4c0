// IntervalParserFacade: the interval-literal parser as callers hold it, built on its first use.
#pragma once

#include "Support/AutoPtr.h"

#include <span>

namespace Ovrin
{
namespace Support
{
class IntervalParser;
struct IntervalData;

/// Serves one caller at a time; the parser it builds is kept for every later parse.
class IntervalParserFacade
{
public:
    IntervalParserFacade();
    ~IntervalParserFacade();

    IntervalParserFacade(const IntervalParserFacade&) = delete;
    IntervalParserFacade& operator=(const IntervalParserFacade&) = delete;

    /// As IntervalParser::Parse.
    bool Parse(std::span<const char> in_text, IntervalData& out_data);

private:
    AutoPtr<IntervalParser> m_parser;
};
} // namespace Support
} // namespace Ovrin
