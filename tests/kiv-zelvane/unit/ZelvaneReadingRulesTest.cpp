// The reading rules every management result and record follows, as one table against the one engine: where the
// result element and the response metadata are found, each member kind's conversion, enumerations with and without
// the overflow store, lists and maps (which only grow), and the flags; then the request-id debug line per level.
#include "kiv-zelvane/ResultReaders.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/utils/HashingUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZelvaneTest;

// Rows marked Whole give the complete document; the others give only the members, which DumpOfRow
// puts into an answer for the result class. The Whole rows pin two separate searches. The members
// come from the root if it has the result's exact name, otherwise from a direct child of that
// name, and from nothing deeper. The metadata comes from the root's own children, whatever the
// root is called, so it is still found when the result element sits too deep or belongs to another
// operation. In those cases the members keep their defaults.
TEST(ZelvaneReadingRules, Table)
{
    // HashString distinguishes letter case, so "Active" (1955883814) is not the modelled "ACTIVE",
    // whose value is 1. With the SDK started the row expects this number as the value, and without
    // it 0; the name is empty both times. The flag is up in both rows, so a raised flag says that
    // the element was there, not that its text is modelled.
    const std::string activeHash = std::to_string(Kiv::Utils::HashingUtils::HashString("Active"));
    // The rows place this element at different depths. As a child of the root it gives the id "r"
    // with its flag up; inside a result element that is not the root it is passed over, and the id
    // stays empty and unset.
    const std::string metadata = "<ResponseMetadata><RequestId>r</RequestId></ResponseMetadata>";
    // A list with one record, put beside the plain Marker so that the first rows see both kinds of
    // member read from the same element.
    const std::string share = "<DataShares><member><DataShareQox>q</DataShareQox></member></DataShares>";
    // The fields are positional, so a row with options must first write {} for its absent texts.
    // Some expected values, traced: 4294967297 is 2^32 + 1, which leaves 1 in the low 32 bits.
    // Decoding x&amp;#xA;y&#xA; once gives x&#xA;y and a newline, printed as \x0A; a second
    // decoding would turn the remaining &#xA; into a newline too. The map has four entries but
    // three keys, k1, k2 and the empty one, hence {3}, and k1 ends as "3", its later value.
    ExpectEdgeRows({
        // The result element and the response metadata.
        {"the result element as the root, its metadata its child",
         "DescribeDataSharesResult",
         "<DescribeDataSharesResult>" + share + "<Marker>m</Marker>" + metadata + "</DescribeDataSharesResult>",
         {"DataShares[0].DataShareQox = \"q\" set", "Marker = \"m\"", "ResponseMetadata.RequestId = \"r\" set"},
         {},
         Whole},
        {"the result element as a direct child of the root",
         "DescribeDataSharesResult",
         "<X><DescribeDataSharesResult>" + share + "<Marker>m</Marker></DescribeDataSharesResult>" + metadata + "</X>",
         {"DataShares[0].DataShareQox = \"q\" set", "Marker = \"m\"", "ResponseMetadata.RequestId = \"r\" set"},
         {},
         Whole},
        {"a grandchild is not the result element; the metadata is still the root's",
         "DescribeDataSharesResult",
         "<X><Y><DescribeDataSharesResult><Marker>m</Marker></DescribeDataSharesResult></Y>" + metadata + "</X>",
         {"DataShares = [0]", "Marker = \"\"", "ResponseMetadata.RequestId = \"r\" set"},
         {},
         Whole},
        {"a root named in another letter case is not the result element: its child of the exact name is",
         "DescribeDataSharesResult",
         "<describedatasharesresult><Marker>outer</Marker><DescribeDataSharesResult><Marker>m</Marker>"
         "</DescribeDataSharesResult></describedatasharesresult>",
         {"Marker = \"m\""},
         {},
         Whole},
        {"metadata inside the result element does not count when the root is another element",
         "DescribeDataSharesResult",
         "<X><DescribeDataSharesResult>" + metadata + "</DescribeDataSharesResult></X>",
         {"ResponseMetadata.RequestId = \"\" unset"},
         {},
         Whole},
        {"a document for another operation: no member, but the root's metadata",
         "DescribeDataSharesResult",
         "<X><DescribeDataSharesForConsumerResult><Marker>m</Marker></DescribeDataSharesForConsumerResult>" + metadata +
             "</X>",
         {"Marker = \"\"", "ResponseMetadata.RequestId = \"r\" set"},
         {},
         Whole},
        {"no document: nothing read",
         "DescribeDataSharesResult",
         "<unclosed",
         {"ResponseMetadata.RequestId = \"\" unset"},
         {},
         Whole},
        // Strings and numbers.
        {"a string is decoded once and keeps its spaces; a list item stays as printed",
         "DescribeResizeResult",
         "<Status> a&amp;b </Status><ResizeType>x&amp;#xA;y&#xA;</ResizeType>"
         "<ImportTablesCompleted><member>a&amp;b</member><member> c </member></ImportTablesCompleted>",
         {"Status = \" a&b \"", "ResizeType = \"x&#xA;y\\x0A\"", "ImportTablesCompleted[0] = \"a&amp;b\"",
          "ImportTablesCompleted[1] = \" c \""}},
        {"an integer is trimmed",
         "DescribeResizeResult",
         "<TargetNumberOfNodes> 42 </TargetNumberOfNodes>",
         {"TargetNumberOfNodes = 42"}},
        {"an integer beyond 32 bits keeps its low 32 bits",
         "DescribeResizeResult",
         "<TargetNumberOfNodes>4294967297</TargetNumberOfNodes>",
         {"TargetNumberOfNodes = 1"}},
        {"an integer's leading number",
         "DescribeResizeResult",
         "<TargetNumberOfNodes>-7x</TargetNumberOfNodes>",
         {"TargetNumberOfNodes = -7"}},
        {"no leading number: 0",
         "DescribeResizeResult",
         "<TargetNumberOfNodes>x7</TargetNumberOfNodes>",
         {"TargetNumberOfNodes = 0"}},
        {"a long and a double",
         "DescribeResizeResult",
         "<TotalResizeDataInMegaBytes> 5000000000 </TotalResizeDataInMegaBytes>"
         "<AvgResizeRateInMegaBytesPerSecond>1234.5MB</AvgResizeRateInMegaBytesPerSecond>",
         {"TotalResizeDataInMegaBytes = 5000000000", "AvgResizeRateInMegaBytesPerSecond = 1234.5"}},
        {"of two children of one name the first is read; the order of the members does not matter",
         "DescribeResizeResult",
         "<Message>second</Message><Status>s1</Status><Status>s2</Status>",
         {"Status = \"s1\"", "Message = \"second\""}},
        // Booleans.
        {"TRUE",
         "AuthorizeDataShareResult",
         "<AllowPubliclyAccessibleConsumers>TRUE</AllowPubliclyAccessibleConsumers>",
         {"AllowPubliclyAccessibleConsumers = true"}},
        {"1 between spaces",
         "AuthorizeDataShareResult",
         "<AllowPubliclyAccessibleConsumers> 1 </AllowPubliclyAccessibleConsumers>",
         {"AllowPubliclyAccessibleConsumers = true"}},
        {"yes",
         "AuthorizeDataShareResult",
         "<AllowPubliclyAccessibleConsumers>yes</AllowPubliclyAccessibleConsumers>",
         {"AllowPubliclyAccessibleConsumers = false"}},
        {"0",
         "AuthorizeDataShareResult",
         "<AllowPubliclyAccessibleConsumers>0</AllowPubliclyAccessibleConsumers>",
         {"AllowPubliclyAccessibleConsumers = false"}},
        // Enumerations, by their exact text.
        {"an enumeration's text between spaces",
         "AuthorizeDataShareResult",
         "<DataShareAssociations><member><Status> ACTIVE </Status></member></DataShareAssociations>",
         {"DataShareAssociations[0].Status = 1 \"ACTIVE\" set"}},
        {"another letter case without the overflow store: not set, flag up",
         "AuthorizeDataShareResult",
         "<DataShareAssociations><member><Status>Active</Status></member></DataShareAssociations>",
         {"DataShareAssociations[0].Status = 0 \"\" set"}},
        {"with the overflow store: the text's hash",
         "AuthorizeDataShareResult",
         "<DataShareAssociations><member><Status>Active</Status></member></DataShareAssociations>",
         {"DataShareAssociations[0].Status = " + activeHash + " \"\" set"},
         {},
         SdkStarted},
        // Lists and maps only grow.
        {"a second read appends to every list and leaves the rest as after the first",
         "DescribeResizeResult",
         "<Status>s</Status><ImportTablesCompleted><member>t</member></ImportTablesCompleted>",
         {"Status = \"s\"", "ImportTablesCompleted = [2]", "ImportTablesCompleted[1] = \"t\""},
         {},
         Twice},
        {"a map: a later entry of a key wins, an entry without a key is the empty key, values as printed",
         "CreateIntegrationResult",
         "<AdditionalEncryptionContext><entry><key>k1</key><value>1</value></entry><entry><key>k2</key>"
         "<value>a&amp;b</value></entry><other/><entry><key>k1</key><value>3</value></entry><entry><value>v</value>"
         "</entry></AdditionalEncryptionContext><Description>a&amp;b</Description>",
         {"AdditionalEncryptionContext = {3}", "AdditionalEncryptionContext[\"\"] = \"v\"",
          "AdditionalEncryptionContext[\"k1\"] = \"3\"", "AdditionalEncryptionContext[\"k2\"] = \"a&amp;b\"",
          "Description = \"a&b\""}},
        // Flags.
        {"empty elements and an empty wrapper raise their flags",
         "DescribeIntegrationsResult",
         "<Integrations><Integration><Description/><CreateTime/><Status/><Errors/><AdditionalEncryptionContext/>"
         "</Integration></Integrations>",
         {"Integrations[0].Description = \"\" set", "Integrations[0].CreateTime = invalid set",
          "Integrations[0].Status = 0 \"\" set", "Integrations[0].Errors = [0] set",
          "Integrations[0].AdditionalEncryptionContext = {0} set", "Integrations[0].IntegrationName = \"\" unset",
          "Integrations[0].Tags = [0] unset"}},
        {"a timestamp that is not ISO 8601",
         "DescribeIntegrationsResult",
         "<Integrations><Integration><CreateTime>Tue, 05 Mar 2024 10:20:30 GMT</CreateTime></Integration>"
         "</Integrations>",
         {"Integrations[0].CreateTime = invalid set"}},
        {"a list of records takes only its item elements, in document order",
         "DescribeIntegrationsResult",
         "<Integrations><Integration><IntegrationName>a</IntegrationName></Integration><Other/><Integration>"
         "<IntegrationName>b</IntegrationName></Integration></Integrations>",
         {"Integrations = [2]", "Integrations[0].IntegrationName = \"a\" set",
          "Integrations[1].IntegrationName = \"b\" set"}},
    });
}

// The request id line: once per read at Debug and Trace, also without a request id, never at Info; never for an
// answer without a document.
TEST(ZelvaneReadingRules, TheRequestIdDebugLine)
{
    using Kiv::Utils::Logging::LogLevel;
    // The debug line is logged under the result class's qualified name, so the check can tell
    // which class wrote it.
    const std::string tag = "Kiv::Zelvane::Model::DescribeDataSharesResult";
    struct Case
    {
        LogLevel level;
        std::string xml;
        // The number expected from both counts below: the lines of the right level, tag and text,
        // and all lines that mention the header.
        size_t lines;
        const char* text;
    };
    // The first three rows read the same answer, so only the level can change the count. "<X/>" is
    // a document without metadata: the line is still written, with nothing after the colon. The
    // empty text is no document at all, so even Trace, the most verbose level used here, shows no
    // line.
    const Case cases[] = {
        {LogLevel::Info, InAnswer("DescribeDataSharesResult", ""), 0, "x-nrvn-request-id: r"},
        {LogLevel::Debug, InAnswer("DescribeDataSharesResult", ""), 1, "x-nrvn-request-id: r"},
        {LogLevel::Trace, InAnswer("DescribeDataSharesResult", ""), 1, "x-nrvn-request-id: r"},
        {LogLevel::Debug, "<X/>", 1, "x-nrvn-request-id: "},
        {LogLevel::Trace, "", 0, "x-nrvn-request-id: "},
    };
    for (const Case& c : cases)
    {
        // The level belongs in the trace because three of the rows share one xml text and could
        // not be told apart by it.
        SCOPED_TRACE(c.xml + " at level " + std::to_string(static_cast<int>(c.level)));
        // A new log for each case, gone at the end of the pass, so that a count of 1 means this
        // read and not an earlier one.
        CloudTest::ScopedCapturingLog log(c.level);
        // The dump is dropped on purpose; the call is made for what the read logs. It reads the
        // text once, since a second read is requested by a further argument, as DumpOfRow does for
        // Twice.
        ReadAndDump("DescribeDataSharesResult", c.xml);
        // "DEBUG" is the level of the line itself, not the level of the log: in the Trace row the
        // line must still be a debug line.
        EXPECT_EQ(log->LinesAt("DEBUG", tag, c.text).size(), c.lines);
        // This count ignores level, tag and id. Since it must equal the one above, a second line
        // written under another tag or at another level fails the case, and at Info it shows that
        // the header is not mentioned at any level.
        EXPECT_EQ(log->LinesContaining("x-nrvn-request-id").size(), c.lines);
    }
}
