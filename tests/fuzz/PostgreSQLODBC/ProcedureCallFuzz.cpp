// Fuzz target: any text as a procedure call, analysed against one of a few catalog rows, with and without the
// return-value form. Every marker position must name an argument, only the refused calls may throw, and a rewritten
// call must write exactly the markers it sends a type for.
#include "../ExpectedFailures.h"
#include "../FuzzRequire.h"
#include "PostgreSQLODBC/DataEngine/VUDProcedureCall.h"
#include "Support/ErrorException.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

using Ovrin::PostgreSQLODBC::VUDCallName;
using Ovrin::PostgreSQLODBC::VUDProcedureCall;
using Ovrin::PostgreSQLODBC::VUDProcedureRow;

namespace
{
const VUDProcedureRow ROWS[] = {
    {"", "", ""},                          // no arguments
    {"", "", "23 25 70000"},               // IN arguments only
    {"{i,o}", "{23,25}", ""},              // an OUT argument
    {"{b,i,b}", "{23,25,4294967295}", ""}, // INOUT arguments
    {"{o,i,i,o}", "{23,25,25,1043}", ""},  // OUT first
};

/// The markers a rewritten call writes: one per empty value of an argument that is not OUT-only.
std::size_t WrittenMarkers(const VUDProcedureCall& in_call)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < in_call.GetDirections().size() && i < in_call.GetValues().size(); ++i)
        if (in_call.GetDirections()[i] != Ovrin::DSI::DSI_PARAM_OUTPUT && in_call.GetValues()[i].empty())
            ++count;
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (0 == in_size)
        return 0;
    const bool returnValueForm = 0 != (in_data[0] & 1);
    const VUDProcedureRow& row = ROWS[(in_data[0] >> 1) % std::size(ROWS)];
    // An exact-size heap copy, so that a read past the input is caught.
    std::unique_ptr<char[]> copy(new char[in_size]);
    std::memcpy(copy.get(), in_data + 1, in_size - 1);
    const std::string text(copy.get(), in_size - 1);

    VUDCallName name;
    std::string arguments;
    if (!VUDProcedureCall::ParseProcedureCall(text, name, arguments))
        return 0;
    // The top bit: the session reads plain literals with backslash escapes.
    VUDProcedureCall call(returnValueForm, 0 != (in_data[0] & 0x80) ? Ovrin::Support::PlainStringRule::BACKSLASH_ESCAPES
                                                                    : Ovrin::Support::PlainStringRule::STANDARD);
    std::string sent = text;
    try
    {
        call.ApplyProcedureRow(row, arguments, name, sent);
    }
    catch (const std::exception& e)
    {
        if (!OvrinFuzz::IsError<Ovrin::Support::ErrorException>(e, "VUDPrepareError"))
            throw;
        return 0;
    }
    for (std::uint16_t position : call.GetPositions())
        OvrinFuzz::Require(position < call.GetValues().size(), "every marker position names an argument");
    OvrinFuzz::Require(call.SentMarkerTypes().size() <= call.GetPositions().size(), "no more types than markers");
    if (!call.GetDirections().empty())
    {
        // Rewritten: only the markers of input arguments are written, and each is sent with a type.
        OvrinFuzz::Require(sent.compare(0, 5, "CALL ") == 0 && sent.size() >= 7 &&
                               sent.compare(sent.size() - 2, 2, ");") == 0,
                           "a rewritten call is CALL ...);");
        OvrinFuzz::Require(WrittenMarkers(call) == call.SentMarkerTypes().size(),
                           "a rewritten call writes the markers it types");
    }
    else
        OvrinFuzz::Require(sent == text, "a call of IN arguments only is sent as written");
    return 0;
}
