// Endpoint resolution over the runtime rule engine, the URL decoding of its result and the partitions text.
#include "kiv-sdk-core/endpoint/DefaultEndpointProvider.h"

#include "kiv-c-common/allocator.h"
#include "kiv-endpoints/EndpointData.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Kiv
{
namespace Endpoint
{
namespace
{
// Turns a rule set, the partitions and three lists of endpoint parameters into a resolved endpoint
// or a typed error. The rule set and partitions texts are each parsed under a lock into static
// shared objects, from which the provider's constructor builds its rule engine. For a call, the
// parameters are copied into a request context, the engine evaluates it, and the resulting URL is
// percent-decoded before it becomes a URI. Properties and headers of the result are then added to
// the endpoint. Every failure leaves through the same small helper, so callers see an outcome and
// not an exception.
constexpr char kEndpointProviderTag[] = "Kiv::Endpoint::DefaultEndpointProvider";

using CoreError = Client::KIVError<Client::CoreErrors>;

// The empty second argument leaves the error without an exception name, and the closing false
// marks it as not retryable: the same parameters would fail the same way again.
ResolveEndpointOutcome Failure(Client::CoreErrors type, const std::string& message)
{
    return ResolveEndpointOutcome(CoreError(type, "", message, false));
}

// Makes a view and copies no bytes, so the cursor is valid only while the text lives and stays
// unchanged.
Crt::ByteCursor CursorOf(const std::string& text)
{
    return Crt::ByteCursorFromArray(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

/// Adds one parameter to the context; false for a parameter of no known type.
bool AddParameter(Crt::Endpoints::RequestContext& context, const EndpointParameter& parameter)
{
    const std::string& name = parameter.GetName();
    // There is no default case: each enumerator returns from its own branch, so the false at the
    // end is reached only for a stored value outside the enumeration.
    switch (parameter.GetStoredType())
    {
    case EndpointParameter::ParameterType::BOOLEAN:
        KIV_LOGSTREAM_TRACE(kEndpointProviderTag, "Endpoint bool eval parameter: "
                                                      << name << " = " << (parameter.GetBoolValueNoCheck() ? 1 : 0));
        (void)context.AddBoolean(CursorOf(name), parameter.GetBoolValueNoCheck());
        return true;
    case EndpointParameter::ParameterType::STRING:
        KIV_LOGSTREAM_TRACE(kEndpointProviderTag,
                            "Endpoint str eval parameter: " << name << " = " << parameter.GetStrValueNoCheck());
        (void)context.AddString(CursorOf(name), CursorOf(parameter.GetStrValueNoCheck()));
        return true;
    case EndpointParameter::ParameterType::STRING_ARRAY:
    {
        // The cursors point into the parameter's own strings, which outlive this call because the
        // caller holds the parameter list.
        Crt::Vector<Crt::ByteCursor> values;
        std::string logged;
        for (const std::string& value : parameter.GetStrArrayValueNoCheck())
        {
            values.push_back(CursorOf(value));
            // The logged text ends in a comma for each value, so the list "a", "b" shows as
            // "a,b,"; it serves the trace line and does not reach the engine.
            logged += value + ",";
        }
        KIV_LOGSTREAM_TRACE(kEndpointProviderTag, "Endpoint str array eval parameter: " << name << " = " << logged);
        (void)context.AddStringArray(CursorOf(name), values);
        return true;
    }
    }
    return false;
}

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for any other character, which
// PercentDecode uses as its digit test.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

PartitionsText PartitionsBlob() noexcept
{
    const EndpointData::JsonText& partitions = EndpointData::Partitions();
    return PartitionsText{partitions.text, partitions.size};
}

RuleSetText ProjectRuleSet(const char* name) noexcept
{
    // A name without a rule set becomes the null text of size 0, which RuleSetCursor later turns
    // into a zero-length cursor.
    const EndpointData::JsonText* ruleSet = EndpointData::FindRuleSet(name);
    return ruleSet != nullptr ? RuleSetText{ruleSet->text, ruleSet->size} : RuleSetText{nullptr, 0};
}

Crt::ByteCursor RuleSetCursor(const char* ruleSetText, size_t length) noexcept
{
    // A null text forces the length to 0, so the engine is not told to read bytes behind a null
    // pointer.
    return Crt::ByteCursorFromArray(reinterpret_cast<const uint8_t*>(ruleSetText), ruleSetText ? length : 0);
}

Crt::ByteCursor PartitionsCursor() noexcept
{
    PartitionsText partitions = PartitionsBlob();
    return Crt::ByteCursorFromArray(reinterpret_cast<const uint8_t*>(partitions.text), partitions.size);
}

std::shared_ptr<const Crt::Endpoints::ParsedPartitions> ProjectPartitions()
{
    // The runtime's default allocator: the parsed data may outlive every start and end of the SDK.
    static std::mutex s_lock;
    static std::shared_ptr<const Crt::Endpoints::ParsedPartitions> s_partitions;
    // The lock is held through the parse, so threads that arrive together wait for one result and
    // do not each parse the text.
    std::lock_guard<std::mutex> lock(s_lock);
    // The first test covers the first call, the second an object whose parse failed: that one is
    // replaced on the next call, while a good one is kept.
    if (!s_partitions || !*s_partitions)
        s_partitions =
            std::make_shared<const Crt::Endpoints::ParsedPartitions>(PartitionsCursor(), kiv_default_allocator());
    return s_partitions;
}

std::shared_ptr<const Crt::Endpoints::ParsedRuleSet> ParsedRules(const char* ruleSetText, size_t length)
{
    // Keyed by the text itself, not its address: a text that is no static rule set may be freed and another put in
    // its place. The runtime's default allocator, as for the partitions.
    static std::mutex s_lock;
    // The transparent comparison lets find() take a string_view, so a lookup of a known rule set
    // does not copy its whole text into a string.
    static std::map<std::string, std::shared_ptr<const Crt::Endpoints::ParsedRuleSet>, std::less<>> s_rules;
    // With a null pointer the passed length is ignored, so the view never spans memory that is not
    // there.
    const std::string_view text(ruleSetText != nullptr ? ruleSetText : "", ruleSetText != nullptr ? length : 0);
    std::lock_guard<std::mutex> lock(s_lock);
    auto found = s_rules.find(text);
    if (found == s_rules.end())
        found = s_rules.emplace(std::string(text), nullptr).first;
    // A new entry starts as a null pointer and is filled here. An entry whose parse failed stays
    // in the map and is parsed again at the next request for the same text.
    if (!found->second || !*found->second)
        found->second = std::make_shared<const Crt::Endpoints::ParsedRuleSet>(RuleSetCursor(ruleSetText, length),
                                                                              kiv_default_allocator());
    return found->second;
}

void ReportRuleEngineState(const Crt::Endpoints::RuleEngine& ruleEngine)
{
    if (!ruleEngine)
        KIV_LOGSTREAM_FATAL(kEndpointProviderTag, "Invalid CRT Rule Engine state");
}

std::string PercentDecode(std::string inputString)
{
    // Text without a "%" returns early, and so a "+" in it survives; "a+b" stays "a+b", whereas
    // "a+b%2F" becomes "a b/".
    if (inputString.empty() || inputString.find('%') == std::string::npos)
        return inputString;

    std::string decoded;
    decoded.reserve(inputString.size());
    bool inEscape = false;
    char firstDigit = 0; // the held first digit of an escape; 0 when none is held
    for (char c : inputString)
    {
        if (c == '%')
        {
            // In "%%41" the second "%" shows that the first was no escape: the first is written
            // literally and the second opens a new one, giving "%A".
            if (inEscape)
                decoded += '%';
            inEscape = true;
            continue;
        }
        if (!inEscape)
        {
            decoded += (c == '+') ? ' ' : c;
            continue;
        }
        if (HexValue(c) >= 0)
        {
            // Zero can mark "no digit held" because the character '0' has the code 48. For "%2F"
            // the '2' is held here, then 'F' completes 2 * 16 + 15 = 47, a "/".
            if (firstDigit == 0)
            {
                firstDigit = c;
                continue;
            }
            decoded += static_cast<char>(HexValue(firstDigit) * 16 + HexValue(c));
        }
        else
        {
            // A character that is no hexadecimal digit breaks the escape, and what was swallowed
            // so far is written back: "%4G" comes out as "%4G".
            decoded += '%';
            if (firstDigit != 0)
                decoded += firstDigit;
            decoded += c;
        }
        inEscape = false;
        firstDigit = 0;
    }
    return decoded;
}

ResolveEndpointOutcome ResolveEndpointDefaultImpl(const Crt::Endpoints::RuleEngine& ruleEngine,
                                                  const EndpointParameters& builtInParameters,
                                                  const EndpointParameters& clientContextParameters,
                                                  const EndpointParameters& endpointParameters)
{
    // Checked before anything else, since an engine whose rule set or partitions did not parse
    // cannot evaluate a context.
    if (!ruleEngine)
    {
        KIV_LOGSTREAM_FATAL(kEndpointProviderTag, "Invalid CRT Rule Engine state");
        return Failure(Client::CoreErrors::INTERNAL_FAILURE, "CRT Endpoint rule engine is not initialized");
    }

    Crt::Endpoints::RequestContext context(Crt::ApiAllocator());
    // The order sets the precedence: operation parameters are added last, after the client-context
    // and built-in ones. One parameter of unknown type ends the whole resolution.
    for (const EndpointParameters* parameters : {&builtInParameters, &clientContextParameters, &endpointParameters})
        for (const EndpointParameter& parameter : *parameters)
            if (!AddParameter(context, parameter))
                return Failure(Client::CoreErrors::INVALID_QUERY_PARAMETER,
                               "Invalid endpoint parameter type for parameter " + parameter.GetName());

    auto resolved = ruleEngine.Resolve(context);
    if (!resolved)
    {
        // The runtime's last error is read at once, before another runtime call on this thread can
        // replace it.
        int error = Crt::LastError();
        KIV_LOGSTREAM_DEBUG(kEndpointProviderTag, "ERROR: Rule engine has failed to evaluate the endpoint: "
                                                      << error << " " << Crt::ErrorDebugString(error));
        return Failure(Client::CoreErrors::INVALID_QUERY_PARAMETER,
                       "Failed to evaluate the endpoint: null output from KIV CRT RuleEngine");
    }
    // Here the evaluation itself worked and the rules answered with an error, such as a rejected
    // combination of parameters, so its own message is passed on.
    if (resolved->IsError())
    {
        auto message = resolved->GetError();
        return Failure(Client::CoreErrors::INVALID_PARAMETER_COMBINATION,
                       message ? std::string(*message) : "CRT Rule engine resolution resulted in an unknown error");
    }
    // A result that is neither an error nor an endpoint, or an endpoint without a URL, ends in the
    // same failure below.
    auto url = resolved->IsEndpoint() ? resolved->GetUrl() : std::nullopt;
    if (!url)
        return Failure(Client::CoreErrors::INVALID_QUERY_PARAMETER, "Invalid KIV CRT RuleEngine state");

    KIV_LOGSTREAM_DEBUG(kEndpointProviderTag, "Endpoint rules engine evaluated the endpoint: " << *url);
    KIVEndpoint endpoint;
    endpoint.SetURI(Http::URI(PercentDecode(std::string(*url))));
    auto properties = resolved->GetProperties();
    // An empty JSON object "{}" has two characters, so the size test skips properties that hold
    // nothing and the attributes stay unset.
    if (properties && properties->size() >= 3)
    {
        KIV_LOGSTREAM_TRACE(kEndpointProviderTag, "Endpoint rules evaluated props: " << *properties);
        endpoint.SetAttributes(
            Internal::Endpoint::EndpointAttributes::BuildEndpointAttributesFromJson(std::string(*properties)));
    }
    if (auto headers = resolved->GetHeaders())
    {
        for (const auto& [name, values] : *headers)
        {
            std::string joined;
            // The separator goes before every value but the first: the values "a" and "b" give
            // "a;b", and a header without values gets an empty text.
            for (size_t i = 0; i < values.size(); ++i)
                joined += (i ? ";" : "") + std::string(values[i]);
            endpoint.AccessHeaders()[std::string(name)] = joined;
        }
    }
    return ResolveEndpointOutcome(std::move(endpoint));
}
} // namespace Endpoint
} // namespace Kiv
