// The management requests: form bodies byte for byte, the URL encoding of values, the headers and the presigned form;
// the parameter bags of the other operations' requests, each request named after its row of the operation table.
#include "kiv-zelvane/model/ZelvaneRequests.h"
#include "kiv-zelvane/model/DescribeAuthenticationProfilesRequest.h"
#include "kiv-zelvane/model/DescribeClustersRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsRequest.h"
#include "kiv-zelvane/model/GetClusterCredentialsWithKelmRequest.h"

#include "kiv-sdk-core/http/URI.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Kiv::Zelvane::Model;

namespace ZelvaneRequestsTestHelpers
{
// A request that brings headers of its own.
class RequestWithHeaders : public DescribeClustersRequest
{
public:
    explicit RequestWithHeaders(Kiv::Http::HeaderValueCollection headers) : m_headers(std::move(headers)) {}

protected:
    Kiv::Http::HeaderValueCollection GetRequestSpecificHeaders() const override { return m_headers; }

private:
    Kiv::Http::HeaderValueCollection m_headers;
};
} // namespace ZelvaneRequestsTestHelpers

using namespace ZelvaneRequestsTestHelpers;

TEST(ZelvaneRequests, Bodies)
{
    struct Case
    {
        const char* what;
        std::function<std::string()> body;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing set: the action and the version", [] { return DescribeClustersRequest().SerializePayload(); },
         "Action=DescribeClusters&Version=2012-12-01"},
        {"the documented GetClusterCredentials example",
         []
         {
             GetClusterCredentialsRequest r;
             r.SetDbUser("bob");
             r.SetClusterIdentifier("c1");
             r.SetDurationSeconds(900);
             r.SetAutoCreate(false);
             r.AddDbGroups("g 1");
             r.AddDbGroups("g2");
             return r.SerializePayload();
         },
         "Action=GetClusterCredentials&DbUser=bob&ClusterIdentifier=c1&DurationSeconds=900&AutoCreate=false&"
         "DbGroups.member.1=g%201&DbGroups.member.2=g2&Version=2012-12-01"},
        {"the set flag, not the value, decides: the driver's always-set members",
         []
         {
             GetClusterCredentialsRequest r;
             r.SetDbUser("");
             r.SetDbName("");
             r.SetClusterIdentifier("");
             r.SetAutoCreate(false);
             r.SetDurationSeconds(0);
             return r.SerializePayload();
         },
         "Action=GetClusterCredentials&DbUser=&DbName=&ClusterIdentifier=&DurationSeconds=0&AutoCreate=false&"
         "Version=2012-12-01"},
        {"AutoCreate true, declaration order whatever the setting order",
         []
         {
             GetClusterCredentialsRequest r;
             r.SetCustomDomainName("d.test");
             r.SetAutoCreate(true);
             r.SetDbName("dev");
             return r.SerializePayload();
         },
         "Action=GetClusterCredentials&DbName=dev&AutoCreate=true&CustomDomainName=d.test&Version=2012-12-01"},
        {"a set but empty string and lists",
         []
         {
             DescribeClustersRequest r;
             r.SetMarker("");
             r.SetTagKeys({});
             r.SetTagValues({});
             return r.SerializePayload();
         },
         "Action=DescribeClusters&Marker=&TagKeys=&TagValues=&Version=2012-12-01"},
        {"every DescribeClusters member",
         []
         {
             DescribeClustersRequest r;
             r.SetTagValues({"v"});
             r.AddTagKeys("k");
             r.SetMarker("m/1");
             r.SetMaxRecords(20);
             r.SetClusterIdentifier("c1");
             return r.SerializePayload();
         },
         "Action=DescribeClusters&ClusterIdentifier=c1&MaxRecords=20&Marker=m%2F1&TagKeys.member.1=k&"
         "TagValues.member.1=v&Version=2012-12-01"},
        {"a negative duration keeps its sign",
         []
         {
             GetClusterCredentialsWithKelmRequest r;
             r.SetDurationSeconds(-1);
             return r.SerializePayload();
         },
         "Action=GetClusterCredentialsWithKelm&DurationSeconds=-1&Version=2012-12-01"},
        {"every GetClusterCredentialsWithKelm member",
         []
         {
             GetClusterCredentialsWithKelmRequest r;
             r.SetCustomDomainName("x");
             r.SetDurationSeconds(3600);
             r.SetClusterIdentifier("c");
             r.SetDbName("d");
             return r.SerializePayload();
         },
         "Action=GetClusterCredentialsWithKelm&DbName=d&ClusterIdentifier=c&DurationSeconds=3600&CustomDomainName=x&"
         "Version=2012-12-01"},
        {"DescribeAuthenticationProfiles",
         []
         {
             DescribeAuthenticationProfilesRequest r;
             r.SetAuthenticationProfileName("p 1");
             return r.SerializePayload();
         },
         "Action=DescribeAuthenticationProfiles&AuthenticationProfileName=p%201&Version=2012-12-01"},
        {"a value is sent only up to an embedded NUL",
         []
         {
             GetClusterCredentialsRequest r;
             r.SetDbUser(std::string("al\0ice", 6));
             r.AddDbGroups(std::string("g\0h", 3));
             return r.SerializePayload();
         },
         "Action=GetClusterCredentials&DbUser=al&DbGroups.member.1=g&Version=2012-12-01"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.body(), c.expected);
    }
}

TEST(ZelvaneRequests, ValueEncoding)
{
    // Expected texts are those of Python's urllib.parse.quote(value, safe='-._~').
    struct Case
    {
        std::string value;
        const char* encoded;
    };
    const Case cases[] = {
        {"\xc3\xa9", "%C3%A9"}, // each byte of a UTF-8 character
        {"*", "%2A"},
        {" ", "%20"}, // never "+"
        {"~", "~"},
        {"-._", "-._"},
        {"+=&/%", "%2B%3D%26%2F%25"},
        {"Az09", "Az09"},
        {std::string("a\0b", 3), "a"}, // cut at the NUL
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        DescribeAuthenticationProfilesRequest r;
        r.SetAuthenticationProfileName(c.value);
        EXPECT_EQ(r.SerializePayload(),
                  std::string("Action=DescribeAuthenticationProfiles&AuthenticationProfileName=") + c.encoded +
                      "&Version=2012-12-01");
    }

    std::string everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte.push_back(static_cast<char>(b));
    GetClusterCredentialsWithKelmRequest r;
    r.SetDbName(everyByte);
    EXPECT_EQ(r.SerializePayload(),
              "Action=GetClusterCredentialsWithKelm&DbName="
              "%01%02%03%04%05%06%07%08%09%0A%0B%0C%0D%0E%0F%10%11%12%13%14%15%16%17%18%19%1A%1B%1C%1D%1E%1F%20%21%22"
              "%23%24%25%26%27%28%29%2A%2B%2C-.%2F0123456789%3A%3B%3C%3D%3E%3F%40ABCDEFGHIJKLMNOPQRSTUVWXYZ%5B%5C%5D"
              "%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D~%7F%80%81%82%83%84%85%86%87%88%89%8A%8B%8C%8D%8E%8F%90%91"
              "%92%93%94%95%96%97%98%99%9A%9B%9C%9D%9E%9F%A0%A1%A2%A3%A4%A5%A6%A7%A8%A9%AA%AB%AC%AD%AE%AF%B0%B1%B2%B3"
              "%B4%B5%B6%B7%B8%B9%BA%BB%BC%BD%BE%BF%C0%C1%C2%C3%C4%C5%C6%C7%C8%C9%CA%CB%CC%CD%CE%CF%D0%D1%D2%D3%D4%D5"
              "%D6%D7%D8%D9%DA%DB%DC%DD%DE%DF%E0%E1%E2%E3%E4%E5%E6%E7%E8%E9%EA%EB%EC%ED%EE%EF%F0%F1%F2%F3%F4%F5%F6%F7"
              "%F8%F9%FA%FB%FC%FD%FE%FF&Version=2012-12-01");
}

TEST(ZelvaneRequests, NamesHeadersAndPresignedForm)
{
    EXPECT_STREQ(DescribeAuthenticationProfilesRequest().GetServiceRequestName(), "DescribeAuthenticationProfiles");
    EXPECT_STREQ(DescribeClustersRequest().GetServiceRequestName(), "DescribeClusters");
    EXPECT_STREQ(GetClusterCredentialsRequest().GetServiceRequestName(), "GetClusterCredentials");
    EXPECT_STREQ(GetClusterCredentialsWithKelmRequest().GetServiceRequestName(), "GetClusterCredentialsWithKelm");

    const Kiv::Http::HeaderValueCollection plain = GetClusterCredentialsRequest().GetHeaders();
    EXPECT_EQ(plain, (Kiv::Http::HeaderValueCollection{{"content-type", "application/x-www-form-urlencoded"},
                                                       {"x-nrv-api-version", "2012-12-01"}}));
    // A request's own "content-type" and version stay; another letter case does not count as present.
    EXPECT_EQ(
        RequestWithHeaders(Kiv::Http::HeaderValueCollection{{"content-type", "text/plain"}, {"x-nrv-api-version", "1"}})
            .GetHeaders(),
        (Kiv::Http::HeaderValueCollection{{"content-type", "text/plain"}, {"x-nrv-api-version", "1"}}));
    EXPECT_EQ(RequestWithHeaders(Kiv::Http::HeaderValueCollection{{"Content-Type", "text/plain"}}).GetHeaders(),
              (Kiv::Http::HeaderValueCollection{{"Content-Type", "text/plain"},
                                                {"content-type", "application/x-www-form-urlencoded"},
                                                {"x-nrv-api-version", "2012-12-01"}}));

    Kiv::Http::URI uri("https://zelvane.test/");
    DescribeClustersRequest().DumpBodyToUrl(uri);
    EXPECT_EQ(uri.GetQueryString(), "?Action=DescribeClusters&Version=2012-12-01");
    GetClusterCredentialsRequest credentials;
    credentials.SetDbUser("a b");
    credentials.DumpBodyToUrl(uri);
    EXPECT_EQ(uri.GetQueryString(), "?Action=GetClusterCredentials&DbUser=a%20b&Version=2012-12-01");
}

TEST(ZelvaneRequests, ParameterBagBodies)
{
    struct Case
    {
        const char* what;
        std::function<void(Kiv::Zelvane::ZelvaneParameterRequest&)> fill;
        const char* expected;
    };
    const Case cases[] = {
        {"an empty bag: the action and the version", [](auto&) {}, "Action=CreateCluster&Version=2012-12-01"},
        {"texts and lists in the order first set, an empty list as the name alone",
         [](auto& r)
         {
             r.AddParameter("ClusterIdentifier", "c 1");
             r.AddListParameter("VpcSecurityGroupIds", {"sg-1", "sg/2"});
             r.AddListParameter("KelmRoles", {});
             r.AddParameter("NumberOfNodes", "2");
             r.AddParameter("Encrypted", "");
         },
         "Action=CreateCluster&ClusterIdentifier=c%201&VpcSecurityGroupIds.member.1=sg-1&"
         "VpcSecurityGroupIds.member.2=sg%2F2&KelmRoles=&NumberOfNodes=2&Encrypted=&Version=2012-12-01"},
        {"a name set again keeps its place and takes the new value, a text becoming a list and back",
         [](auto& r)
         {
             r.AddParameter("A", "1");
             r.AddParameter("B", "2");
             r.AddListParameter("A", {"x"});
             r.AddParameter("B", "3");
             r.AddListParameter("C", {"y"});
             r.AddParameter("C", "4");
         },
         "Action=CreateCluster&A.member.1=x&B=3&C=4&Version=2012-12-01"},
        {"a name is encoded: it cannot add a parameter of its own",
         [](auto& r) { r.AddParameter("X&Action=DeleteCluster", "v=1&w"); },
         "Action=CreateCluster&X%26Action%3DDeleteCluster=v%3D1%26w&Version=2012-12-01"},
        {"names of nested members keep their points; values are cut at a NUL",
         [](auto& r)
         {
             r.AddParameter("Tags.Tag.1.Key", std::string("k\0x", 3));
             r.AddListParameter("Ids", {std::string("a\0b", 3), "c"});
         },
         "Action=CreateCluster&Tags.Tag.1.Key=k&Ids.member.1=a&Ids.member.2=c&Version=2012-12-01"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CreateClusterRequest request;
        c.fill(request);
        EXPECT_EQ(request.SerializePayload(), c.expected);
    }
    CreateClusterRequest request;
    request.AddParameter("ClusterIdentifier", "c");
    request.AddListParameter("KelmRoles", {"r1"});
    ASSERT_EQ(request.GetParameters().size(), 2u);
    EXPECT_EQ(request.GetParameters()[1].name, "KelmRoles");
    EXPECT_FALSE(request.GetParameters()[1].text.IsSet());
    EXPECT_EQ(request.GetParameters()[1].items.Get(), (std::vector<std::string>{"r1"}));
    Kiv::Http::URI uri("https://zelvane.test/");
    request.DumpBodyToUrl(uri);
    EXPECT_EQ(uri.GetQueryString(),
              "?Action=CreateCluster&ClusterIdentifier=c&KelmRoles.member.1=r1&Version=2012-12-01");
}

// Every request of the operation table that has no members of its own is a bag named after its row, with the
// headers of every management request.
TEST(ZelvaneRequests, EveryBagRequestIsNamedAfterItsOperation)
{
    struct Row
    {
        const char* operation;
        std::function<std::unique_ptr<Kiv::Zelvane::ZelvaneParameterRequest>()> make;
    };
#define ZV_BAG_ROW_Members(NAME)
#define ZV_BAG_ROW_Parameters(NAME) {#NAME, [] { return std::make_unique<NAME##Request>(); }},
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) ZV_BAG_ROW_##REQUEST_KIND(NAME)
    const Row rows[] = {
#include "kiv-zelvane/ZelvaneOperations.def"
    };
    EXPECT_EQ(std::size(rows), 135u);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.operation);
        auto request = row.make();
        EXPECT_STREQ(request->GetServiceRequestName(), row.operation);
        request->AddParameter("P", "v");
        EXPECT_EQ(request->SerializePayload(), std::string("Action=") + row.operation + "&P=v&Version=2012-12-01");
        EXPECT_EQ(request->GetHeaders(),
                  (Kiv::Http::HeaderValueCollection{{"content-type", "application/x-www-form-urlencoded"},
                                                    {"x-nrv-api-version", "2012-12-01"}}));
        EXPECT_TRUE(request->GetEndpointContextParams().empty());
    }
}
