// The endpoint provider: built-in parameters from a configuration, URL decoding, auth-scheme choice and resolution
// over a small rule set with the project's partitions.
#include "kiv-sdk-core/endpoint/DefaultEndpointProvider.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/endpoint/internal/EndpointAttributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using Kiv::Client::CoreErrors;
using Kiv::Endpoint::BuiltInParameters;
using Kiv::Endpoint::EndpointParameter;
using Kiv::Internal::Endpoint::EndpointAttributes;

namespace EndpointProviderTestHelpers
{
// Overrides with their FIPS error, a missing region, and one regional endpoint with an auth scheme, two header
// values and an escape in its path.
constexpr char kRuleSet[] = R"({
  "version": "1.0",
  "parameters": {
    "Region": {"builtIn": "KIV::Region", "required": false, "type": "String"},
    "UseFIPS": {"builtIn": "KIV::UseFIPS", "required": true, "default": false, "type": "Boolean"},
    "UseDualStack": {"builtIn": "KIV::UseDualStack", "required": true, "default": false, "type": "Boolean"},
    "Endpoint": {"builtIn": "SDK::Endpoint", "required": false, "type": "String"}
  },
  "rules": [
    {"type": "error",
     "conditions": [{"fn": "isSet", "argv": [{"ref": "Endpoint"}]}, {"fn": "booleanEquals", "argv": [{"ref": "UseFIPS"}, true]}],
     "error": "Invalid Configuration: FIPS and custom endpoint are not supported"},
    {"type": "endpoint", "conditions": [{"fn": "isSet", "argv": [{"ref": "Endpoint"}]}],
     "endpoint": {"url": {"ref": "Endpoint"}, "properties": {}, "headers": {}}},
    {"type": "error", "conditions": [{"fn": "not", "argv": [{"fn": "isSet", "argv": [{"ref": "Region"}]}]}],
     "error": "Invalid Configuration: Missing Region"},
    {"type": "endpoint", "conditions": [],
     "endpoint": {"url": "https://svc.{Region}.kiv.test/a%2Db",
                  "properties": {"authSchemes": [{"name": "sigkiv4", "signingName": "svc", "signingRegion": "{Region}"}]},
                  "headers": {"x-pair": ["a", "{Region}"]}}}
  ]
})";

using Provider = Kiv::Endpoint::DefaultEndpointProvider<>;

inline const EndpointParameter* FindParameter(const BuiltInParameters& parameters, const std::string& name)
{
    for (const EndpointParameter& parameter : parameters.GetAllParameters())
        if (parameter.GetName() == name)
            return &parameter;
    return nullptr;
}

inline Kiv::Client::ClientConfiguration PlainConfiguration()
{
    Kiv::Client::ClientConfiguration config;
    config.region.clear();
    config.useFIPS = false;
    config.useDualStack = false;
    config.endpointOverride.clear();
    return config;
}
} // namespace EndpointProviderTestHelpers

using namespace EndpointProviderTestHelpers;

TEST(EndpointBuiltInParameters, RegionFipsAndOverrideFromTheConfiguration)
{
    struct Case
    {
        const char* region;
        bool useFips;
        const char* endpointOverride;
        Kiv::Http::Scheme scheme;
        std::optional<std::string> expectedRegion; // nullopt: no Region parameter
        bool expectedFips;
        std::optional<std::string> expectedEndpoint;
        bool warns; // the region-not-set warning
    };
    const Case cases[] = {
        // a plain region, nothing forced
        {"kv-east-1", false, "", Kiv::Http::Scheme::HTTPS, "kv-east-1", false, std::nullopt, false},
        // the "fips-" prefix is cut off and forces FIPS
        {"fips-kv-east-1", false, "", Kiv::Http::Scheme::HTTPS, "kv-east-1", true, std::nullopt, false},
        // the "-fips" suffix likewise
        {"kv-east-1-fips", false, "", Kiv::Http::Scheme::HTTPS, "kv-east-1", true, std::nullopt, false},
        // the prefix test comes first: a region with both keeps its suffix
        {"fips-kv-east-1-fips", false, "", Kiv::Http::Scheme::HTTPS, "kv-east-1-fips", true, std::nullopt, false},
        // the four letters alone stay, FIPS as configured
        {"fips", true, "", Kiv::Http::Scheme::HTTPS, "fips", true, std::nullopt, false},
        {"fips", false, "", Kiv::Http::Scheme::HTTPS, "fips", false, std::nullopt, false},
        // no region, no override: no Region at all
        {"", false, "", Kiv::Http::Scheme::HTTPS, std::nullopt, false, std::nullopt, false},
        // an override without scheme takes the configuration's scheme
        {"kv-east-1", false, "host.kiv.test", Kiv::Http::Scheme::HTTPS, "kv-east-1", false, "https://host.kiv.test",
         false},
        {"kv-east-1", false, "host.kiv.test:8080", Kiv::Http::Scheme::HTTP, "kv-east-1", false,
         "http://host.kiv.test:8080", false},
        // an override with its own scheme stays as it is, whatever the configuration's scheme
        {"kv-east-1", false, "http://host.kiv.test", Kiv::Http::Scheme::HTTPS, "kv-east-1", false,
         "http://host.kiv.test", false},
        // scheme letters are compared with their case: "HTTPS://" is not a scheme prefix
        {"kv-east-1", false, "HTTPS://host", Kiv::Http::Scheme::HTTPS, "kv-east-1", false, "https://HTTPS://host",
         false},
        // an override without a region: "region-not-set" and the warning
        {"", false, "host.kiv.test", Kiv::Http::Scheme::HTTPS, "region-not-set", false, "https://host.kiv.test", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("region '") + c.region + "' override '" + c.endpointOverride + "'");
        CloudTest::ScopedCapturingLog log;
        Kiv::Client::ClientConfiguration config = PlainConfiguration();
        config.region = c.region;
        config.useFIPS = c.useFips;
        config.endpointOverride = c.endpointOverride;
        config.scheme = c.scheme;
        BuiltInParameters parameters;
        parameters.SetFromClientConfiguration(config);

        const EndpointParameter* region = FindParameter(parameters, "Region");
        ASSERT_EQ(region != nullptr, c.expectedRegion.has_value());
        if (region)
        {
            EXPECT_EQ(region->GetStoredType(), EndpointParameter::ParameterType::STRING);
            EXPECT_EQ(region->GetStrValueNoCheck(), *c.expectedRegion);
            EXPECT_EQ(region->GetOrigin(), EndpointParameter::ParameterOrigin::BUILT_IN);
        }
        const EndpointParameter* fips = FindParameter(parameters, "UseFIPS");
        ASSERT_NE(fips, nullptr);
        EXPECT_EQ(fips->GetStoredType(), EndpointParameter::ParameterType::BOOLEAN);
        EXPECT_EQ(fips->GetBoolValueNoCheck(), c.expectedFips);
        ASSERT_NE(FindParameter(parameters, "UseDualStack"), nullptr);
        const EndpointParameter* endpoint = FindParameter(parameters, "Endpoint");
        ASSERT_EQ(endpoint != nullptr, c.expectedEndpoint.has_value());
        if (endpoint)
        {
            EXPECT_EQ(endpoint->GetStrValueNoCheck(), *c.expectedEndpoint);
        }
        EXPECT_EQ(log->AnyLineContains("Endpoint is overridden but region is not set."), c.warns);
    }
}

TEST(EndpointBuiltInParameters, SettingANameAgainLeavesOneEntryAtTheEnd)
{
    BuiltInParameters parameters;
    parameters.SetStringParameter("Region", "r1");
    parameters.SetBooleanParameter("UseFIPS", false);
    parameters.SetStringParameter("Region", "r2");
    const auto& all = parameters.GetAllParameters();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].GetName(), "UseFIPS");
    EXPECT_EQ(all[1].GetName(), "Region");
    EXPECT_EQ(all[1].GetStrValueNoCheck(), "r2");
}

TEST(EndpointPercentDecode, Table)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},                             // empty stays empty
        {"a+b", "a+b"},                       // no percent sign: returned unchanged, plus included
        {"a%20b", "a b"},                     // an escape becomes its byte
        {"a+b%20", "a b "},                   // with a percent sign anywhere, every plus outside escapes is a space
        {"%2B", "+"},                         // an escaped plus stays a plus
        {"ab%4", "ab"},                       // a percent sign and one digit at the end disappear
        {"ab%", "ab"},                        // a lone trailing percent sign disappears
        {"%zz", "%zz"},                       // two non-hex letters stay as the three characters
        {"%4z", "%4z"},                       // a digit and a non-hex letter stay as the three characters
        {"%%41", "%A"},                       // two percent signs then 41: a percent sign and A
        {"%c3%a9", "\xc3\xa9"},               // lower-case digits decode too
        {"https://h/p%2Fq", "https://h/p/q"}, // inside a URL
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kiv::Endpoint::PercentDecode(c.input), c.expected) << "input: " << c.input;
}

TEST(EndpointAttributesFromJson, AuthSchemeChoiceAndMembers)
{
    struct Case
    {
        const char* json;
        const char* name;
        std::optional<std::string> signingName;
        std::optional<std::string> signingRegion;
        std::optional<std::string> signingRegionSet;
        const char* logged; // a text some log line must hold, or ""
    };
    const Case cases[] = {
        // one SigKiv4 scheme with both optionals
        {R"({"authSchemes":[{"name":"sigkiv4","signingName":"svc","signingRegion":"r1"}]})", "SignatureV4", "svc", "r1",
         std::nullopt, ""},
        // the higher priority wins
        {R"({"authSchemes":[{"name":"sigkiv4"},{"name":"sigkiv4a","signingRegionSet":["*"]}]})",
         "AsymmetricSignatureV4", std::nullopt, std::nullopt, "*", ""},
        // equal priority: the first in the list wins
        {R"({"authSchemes":[{"name":"bearer"},{"name":"sigkiv4a"}]})", "Bearer", std::nullopt, std::nullopt,
         std::nullopt, ""},
        // "none" has priority 0 and is never chosen
        {R"({"authSchemes":[{"name":"none"}]})", "", std::nullopt, std::nullopt, std::nullopt, ""},
        // an unknown signer counts as the null signer and is logged
        {R"({"authSchemes":[{"name":"kiv4"}]})", "", std::nullopt, std::nullopt, std::nullopt,
         "Unknown Endpoint authSchemes signer: kiv4"},
        // two regions in the set: a warning, the first is used
        {R"({"authSchemes":[{"name":"sigkiv4","signingRegionSet":["a","b"]}]})", "SignatureV4", std::nullopt,
         std::nullopt, "a", "Signing region set size is not equal to 1"},
        // an empty set: the warning, the optional stays absent
        {R"({"authSchemes":[{"name":"sigkiv4","signingRegionSet":[]}]})", "SignatureV4", std::nullopt, std::nullopt,
         std::nullopt, "Signing region set size is not equal to 1"},
        // an unknown scheme member
        {R"({"authSchemes":[{"name":"sigkiv4","colour":"red"}]})", "SignatureV4", std::nullopt, std::nullopt,
         std::nullopt, "Unknown Endpoint authSchemes attribute property: colour"},
        // an unknown top-level member
        {R"({"endpointSource":"override"})", "", std::nullopt, std::nullopt, std::nullopt,
         "Unknown Endpoint Attribute: endpointSource"},
        // authSchemes as an object is an unknown attribute too
        {R"({"authSchemes":{"name":"sigkiv4"}})", "", std::nullopt, std::nullopt, std::nullopt,
         "Unknown Endpoint Attribute: authSchemes"},
        // not JSON: empty attributes and the parse failure
        {"{not json", "", std::nullopt, std::nullopt, std::nullopt, "Json Parse failed with message: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        CloudTest::ScopedCapturingLog log;
        EndpointAttributes attributes = EndpointAttributes::BuildEndpointAttributesFromJson(c.json);
        EXPECT_EQ(attributes.authScheme.name, c.name);
        EXPECT_EQ(attributes.authScheme.signingName, c.signingName);
        EXPECT_EQ(attributes.authScheme.signingRegion, c.signingRegion);
        EXPECT_EQ(attributes.authScheme.signingRegionSet, c.signingRegionSet);
        if (*c.logged)
        {
            EXPECT_TRUE(log->AnyLineContains(c.logged));
        }
    }
}

TEST(EndpointAttributesFromJson, TheSignerTableWhole)
{
    struct Row
    {
        const char* crtName;
        const char* sdkName;
        int priority;
    };
    // An independent copy of the rule set's signer names, their SDK names and priorities.
    const Row rows[] = {
        {"sigkiv4", "SignatureV4", 1},
        {"sigkiv4a", "AsymmetricSignatureV4", 2},
        {"none", "NullSigner", 0},
        {"bearer", "Bearer", 2},
        {"sigkiv4-blobraexpress", "BlobraExpressSigner", 3},
        {"SIGKIV4", "NullSigner", 0}, // compared exactly: an unknown name is the null signer
        {"", "NullSigner", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.crtName);
        EXPECT_EQ(Kiv::Internal::Endpoint::CrtToSdkSignerName(row.crtName), row.sdkName);
        EXPECT_EQ(Kiv::Internal::Endpoint::GetAuthSchemePriority(row.sdkName), row.priority);
    }
    EXPECT_EQ(Kiv::Internal::Endpoint::GetAuthSchemePriority(""), 0);
    EXPECT_EQ(Kiv::Internal::Endpoint::GetAuthSchemePriority("Unknown"), 0);
}

TEST(EndpointAttributesFromJson, BackendAndSessionFlag)
{
    EndpointAttributes attributes =
        EndpointAttributes::BuildEndpointAttributesFromJson(R"({"backend":"b1","useBlobraExpressSessionAuth":true})");
    EXPECT_EQ(attributes.backend, "b1");
    EXPECT_TRUE(attributes.useBlobraExpressSessionAuth);
}

class DefaultEndpointProviderTest : public CloudTest::PipelineStartup
{
protected:
    Provider MakeProvider() { return Provider(kRuleSet, std::strlen(kRuleSet)); }
};

TEST_F(DefaultEndpointProviderTest, ResolvesRegionOverrideAndErrors)
{
    struct Case
    {
        const char* region;
        bool useFips;
        const char* endpointOverride;
        std::vector<EndpointParameter> operationParameters;
        bool success;
        const char* urlOrMessage;
        CoreErrors errorType;
    };
    const Case cases[] = {
        // a region: the regional URL, its escape decoded
        {"kv-east-1", false, "", {}, true, "https://svc.kv-east-1.kiv.test/a-b", CoreErrors::UNKNOWN},
        // an operation parameter replaces the built-in one of the same name
        {"kv-east-1",
         false,
         "",
         {EndpointParameter("Region", "kv-west-2")},
         true,
         "https://svc.kv-west-2.kiv.test/a-b",
         CoreErrors::UNKNOWN},
        // an override wins over the region
        {"kv-east-1", false, "http://127.0.0.1:9000", {}, true, "http://127.0.0.1:9000", CoreErrors::UNKNOWN},
        // FIPS with an override: the rule set's text, INVALID_PARAMETER_COMBINATION
        {"kv-east-1",
         true,
         "http://127.0.0.1:9000",
         {},
         false,
         "Invalid Configuration: FIPS and custom endpoint are not supported",
         CoreErrors::INVALID_PARAMETER_COMBINATION},
        // no region and no override
        {"", false, "", {}, false, "Invalid Configuration: Missing Region", CoreErrors::INVALID_PARAMETER_COMBINATION},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("region '") + c.region + "' override '" + c.endpointOverride + "'");
        Kiv::Client::GenericClientConfiguration config(PlainConfiguration());
        config.region = c.region;
        config.useFIPS = c.useFips;
        config.endpointOverride = c.endpointOverride;
        Provider provider = MakeProvider();
        provider.InitBuiltInParameters(config);
        auto outcome = provider.ResolveEndpoint(c.operationParameters);
        ASSERT_EQ(outcome.IsSuccess(), c.success) << outcome.GetError().GetMessage();
        if (c.success)
        {
            EXPECT_EQ(outcome.GetResult().GetURL(), c.urlOrMessage);
        }
        else
        {
            EXPECT_EQ(outcome.GetError().GetErrorType(), c.errorType);
            EXPECT_EQ(outcome.GetError().GetMessage(), c.urlOrMessage);
            EXPECT_EQ(outcome.GetError().GetExceptionName(), "");
            EXPECT_FALSE(outcome.GetError().ShouldRetry());
        }
    }
}

TEST_F(DefaultEndpointProviderTest, AttributesAndHeadersOfTheResolvedEndpoint)
{
    Kiv::Client::GenericClientConfiguration config(PlainConfiguration());
    config.region = "kv-east-1";
    Provider provider = MakeProvider();
    provider.InitBuiltInParameters(config);
    auto outcome = provider.ResolveEndpoint({});
    ASSERT_TRUE(outcome.IsSuccess()) << outcome.GetError().GetMessage();
    const auto& endpoint = outcome.GetResult();
    ASSERT_TRUE(endpoint.GetAttributes().has_value());
    EXPECT_EQ(endpoint.GetAttributes()->authScheme.name, "SignatureV4");
    EXPECT_EQ(endpoint.GetAttributes()->authScheme.signingName, "svc");
    EXPECT_EQ(endpoint.GetAttributes()->authScheme.signingRegion, "kv-east-1");
    ASSERT_EQ(endpoint.GetHeaders().count("x-pair"), 1u);
    EXPECT_EQ(endpoint.GetHeaders().at("x-pair"), "a;kv-east-1"); // two values joined with ";"

    // properties "{}" (the override rule) leave the endpoint without attributes
    provider.OverrideEndpoint("127.0.0.1:9000");
    auto overridden = provider.ResolveEndpoint({});
    ASSERT_TRUE(overridden.IsSuccess()) << overridden.GetError().GetMessage();
    EXPECT_EQ(overridden.GetResult().GetURL(), "https://127.0.0.1:9000");
    EXPECT_FALSE(overridden.GetResult().GetAttributes().has_value());
}

TEST_F(DefaultEndpointProviderTest, ARuleSetThatDoesNotParseFailsEveryResolution)
{
    CloudTest::ScopedCapturingLog log;
    const char text[] = "{\"version\": ";
    Provider provider(text, sizeof(text));
    EXPECT_EQ(log->LinesContaining("Invalid CRT Rule Engine state").size(), 1u);
    for (int call = 0; call < 2; ++call)
    {
        auto outcome = provider.ResolveEndpoint({});
        ASSERT_FALSE(outcome.IsSuccess());
        EXPECT_EQ(outcome.GetError().GetErrorType(), CoreErrors::INTERNAL_FAILURE);
        EXPECT_EQ(outcome.GetError().GetMessage(), "CRT Endpoint rule engine is not initialized");
    }
}

// Every connect builds its clients' providers: the partitions are parsed once per process and shared.
TEST_F(DefaultEndpointProviderTest, ProvidersShareOneParseOfThePartitions)
{
    auto partitions = Kiv::Endpoint::ProjectPartitions();
    ASSERT_TRUE(partitions && *partitions);
    EXPECT_EQ(Kiv::Endpoint::ProjectPartitions(), partitions);
    const long sharedBefore = partitions.use_count();
    Provider provider = MakeProvider();
    EXPECT_EQ(Kiv::Endpoint::ProjectPartitions(), partitions);
    EXPECT_EQ(partitions.use_count(), sharedBefore); // the engine holds the parsed data, not the object
    Kiv::Client::ClientConfiguration config;
    config.region = "kv-east-1";
    provider.InitBuiltInParameters(config);
    EXPECT_TRUE(provider.ResolveEndpoint({}).IsSuccess());
}

// Every connect builds its clients' providers: each rule set is parsed once per process (it cost about 36 us of the
// 50 us a client cost) and shared read-only, a failed parse is tried again, and another text is another rule set.
TEST_F(DefaultEndpointProviderTest, ProvidersShareOneParseOfTheirRuleSet)
{
    const std::size_t length = std::strlen(kRuleSet);
    auto rules = Kiv::Endpoint::ParsedRules(kRuleSet, length);
    ASSERT_TRUE(rules && *rules);
    const std::string copy(kRuleSet, length); // the same text elsewhere in memory
    EXPECT_EQ(Kiv::Endpoint::ParsedRules(copy.c_str(), copy.size()), rules);
    Provider first = MakeProvider();
    Provider second = MakeProvider();
    EXPECT_EQ(Kiv::Endpoint::ParsedRules(kRuleSet, length), rules);
    Kiv::Client::ClientConfiguration config;
    config.region = "kv-east-1";
    for (Provider* provider : {&first, &second})
    {
        provider->InitBuiltInParameters(config);
        EXPECT_TRUE(provider->ResolveEndpoint({}).IsSuccess());
    }
    EXPECT_NE(Kiv::Endpoint::ParsedRules(kRuleSet, length - 1), rules) << "another text";

    CloudTest::ScopedCapturingLog log;
    const char broken[] = "{\"version\": ";
    auto failed = Kiv::Endpoint::ParsedRules(broken, sizeof(broken));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(*failed);
    EXPECT_NE(Kiv::Endpoint::ParsedRules(broken, sizeof(broken)), failed) << "a failed parse is tried again";
}

TEST_F(DefaultEndpointProviderTest, PartitionsBlobCountsItsZero)
{
    auto blob = Kiv::Endpoint::PartitionsBlob();
    ASSERT_GT(blob.size, 1u);
    EXPECT_EQ(blob.text[blob.size - 1], '\0');
    EXPECT_EQ(std::strlen(blob.text), blob.size - 1);
}
