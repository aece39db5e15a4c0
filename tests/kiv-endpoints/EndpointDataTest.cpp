// The endpoint data as built into the program: the shape of partitions.json, its agreement with the settings,
// region patterns that never overlap, and settings that are placeholders under the reserved names and ranges.
#include "EndpointDataSupport.h"

#include "kiv-endpoints/EndpointSettings.h"

#include "kiv-c-sdkutils/partitions.h"

#include <map>
#include <memory>
#include <set>

namespace
{
using namespace Kiv::EndpointData;

// One partition of partitions.json as the tests see it.
struct Partition
{
    std::string id;
    std::map<std::string, std::string> texts; // the string outputs
    std::map<std::string, bool> flags;        // the boolean outputs
    std::string regionRegex;
    std::vector<std::string> regions;
    bool emptyOverrides = true;
};

std::string stringOf(const kiv_json_value* value)
{
    kiv_byte_cursor text = {0, nullptr};
    kiv_json_value_get_string(value, &text);
    return textOf(text);
}

class PartitionsData : public EndpointDataTest
{
protected:
    void SetUp() override
    {
        EndpointDataTest::SetUp();
        const JsonText& text = Partitions();
        ASSERT_EQ(text.text[text.size - 1], '\0'); // the constant keeps the terminating zero
        kiv_json_value* root =
            kiv_json_value_new_from_string(kiv_default_allocator(), kiv_byte_cursor_from_array(text.text, text.size));
        ASSERT_NE(root, nullptr);
        version = stringOf(kiv_json_value_get_from_object_c_str(root, "version"));
        const kiv_json_value* list = kiv_json_value_get_from_object_c_str(root, "partitions");
        for (size_t i = 0; i < kiv_json_get_array_size(list); ++i)
        {
            const kiv_json_value* node = kiv_json_get_array_element(list, i);
            Partition p;
            p.id = stringOf(kiv_json_value_get_from_object_c_str(node, "id"));
            p.regionRegex = stringOf(kiv_json_value_get_from_object_c_str(node, "regionRegex"));
            kiv_json_const_iterate_object(kiv_json_value_get_from_object_c_str(node, "outputs"), collectOutput, &p);
            kiv_json_const_iterate_object(kiv_json_value_get_from_object_c_str(node, "regions"), collectRegion, &p);
            partitions.push_back(p);
        }
        kiv_json_value_destroy(root);
    }

    static int collectOutput(const kiv_byte_cursor* key, const kiv_json_value* value, bool*, void* user_data)
    {
        auto* p = static_cast<Partition*>(user_data);
        bool flag = false;
        if (kiv_json_value_get_boolean(value, &flag) == KIV_OP_SUCCESS)
            p->flags[textOf(*key)] = flag;
        else
            p->texts[textOf(*key)] = stringOf(value);
        return KIV_OP_SUCCESS;
    }
    static int collectRegion(const kiv_byte_cursor* key, const kiv_json_value* value, bool*, void* user_data)
    {
        auto* p = static_cast<Partition*>(user_data);
        p->regions.push_back(textOf(*key));
        int members = 0;
        kiv_json_const_iterate_object(
            value,
            [](const kiv_byte_cursor*, const kiv_json_value*, bool*, void* count)
            {
                ++*static_cast<int*>(count);
                return KIV_OP_SUCCESS;
            },
            &members);
        p->emptyOverrides = p->emptyOverrides && members == 0;
        return KIV_OP_SUCCESS;
    }

    const Partition* listing(const std::string& region) const
    {
        for (const Partition& p : partitions)
        {
            for (const std::string& r : p.regions)
            {
                if (r == region)
                    return &p;
            }
        }
        return nullptr;
    }

    std::string version;
    std::vector<Partition> partitions;
};

// The shape the SDK core's partitions text must have: version "1.1", seven partitions with "kiv" first, name equal
// to id, FIPS everywhere, dual stack in the first three only, a pattern each, 0 to 31 regions with empty overrides,
// and a global pseudo-region in several partitions.
TEST_F(PartitionsData, Shape)
{
    EXPECT_EQ(version, "1.1");
    ASSERT_EQ(partitions.size(), 7u);
    EXPECT_EQ(partitions[0].id, "kiv");
    size_t withGlobal = 0;
    std::set<std::string> ids;
    for (size_t i = 0; i < partitions.size(); ++i)
    {
        const Partition& p = partitions[i];
        EXPECT_TRUE(ids.insert(p.id).second) << p.id;
        EXPECT_EQ(p.texts.at("name"), p.id);
        EXPECT_TRUE(p.flags.at("supportsFIPS")) << p.id;
        EXPECT_EQ(p.flags.at("supportsDualStack"), i < 3) << p.id;
        for (const char* member : {"dnsSuffix", "dualStackDnsSuffix", "implicitGlobalRegion"})
            EXPECT_NE(p.texts.count(member), 0u) << p.id << " " << member;
        EXPECT_FALSE(p.regionRegex.empty()) << p.id;
        EXPECT_LE(p.regions.size(), 31u) << p.id;
        EXPECT_TRUE(p.emptyOverrides) << p.id;
        for (const std::string& region : p.regions)
            withGlobal += region.size() > 7 && region.compare(region.size() - 7, 7, "-global") == 0;
    }
    EXPECT_GE(withGlobal, 2u);
    EXPECT_NE(listing("kiv-global"), nullptr);
}

// The partition walk of "kiv.partition" takes the first pattern that matches, in table slot order: patterns must
// not overlap on any region the product knows, and each compiles.
TEST_F(PartitionsData, RegionPatternsNeverOverlap)
{
    std::vector<std::unique_ptr<kiv_endpoints_regex, void (*)(kiv_endpoints_regex*)>> patterns;
    for (const Partition& p : partitions)
    {
        patterns.emplace_back(kiv_endpoints_regex_new(kiv_default_allocator(), cursorOf(p.regionRegex)),
                              kiv_endpoints_regex_destroy);
        ASSERT_NE(patterns.back(), nullptr) << p.id << " " << p.regionRegex;
    }
    std::set<std::string> regions;
    for (const Partition& p : partitions)
        regions.insert(p.regions.begin(), p.regions.end());
    for (const GoldenCase& c : goldenCases())
    {
        for (const std::string& param : c.params)
        {
            if (param.rfind("Region=", 0) == 0)
                regions.insert(param.substr(7));
        }
    }
    ASSERT_GT(regions.size(), 20u);
    for (const std::string& region : regions)
    {
        std::vector<std::string> matching;
        for (size_t i = 0; i < partitions.size(); ++i)
        {
            if (kiv_endpoints_regex_match(patterns[i].get(), cursorOf(region)) == KIV_OP_SUCCESS)
                matching.push_back(partitions[i].id);
        }
        EXPECT_LE(matching.size(), 1u) << region;
        const Partition* owner = listing(region);
        if (owner != nullptr && !matching.empty())
        {
            EXPECT_EQ(matching[0], owner->id) << region << " matches another partition than its own";
        }
    }
}

// The settings name the same domain, suffix and regions as partitions.json.
TEST_F(PartitionsData, AgreesWithTheSettings)
{
    const Partition& kiv = partitions.at(0);
    EXPECT_EQ(kiv.texts.at("dnsSuffix"), kPublicServiceDomain);
    EXPECT_EQ(kiv.texts.at("implicitGlobalRegion"), kDefaultRegion);
    EXPECT_EQ(listing(kDefaultRegion), &kiv);

    const Partition* nation = listing(kNationRegionNorth);
    ASSERT_NE(nation, nullptr);
    EXPECT_EQ(listing(kNationRegionWest), nation);
    EXPECT_NE(nation, &kiv);
    EXPECT_EQ(nation->texts.at("dnsSuffix"), std::string(kPublicServiceDomain) + kNationPartitionSuffix);
    size_t regional = 0;
    for (const std::string& region : nation->regions)
        regional += region.find("global") == std::string::npos;
    EXPECT_EQ(regional, 2u) << "the country partition has exactly the two regions of the settings";
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The checked-in values are placeholders: host names under ".test" (RFC 6761), addresses from the documentation
// ranges (RFC 5737, RFC 3849). A deployment that supplies real values replaces this test with its own.
TEST_F(PartitionsData, ValuesArePlaceholders)
{
    for (const Setting& s : kSettings)
    {
        std::string value = s.value;
        switch (s.kind)
        {
        case SettingKind::DOMAIN:
        case SettingKind::DOMAIN_SUFFIX:
        case SettingKind::HOST:
            EXPECT_TRUE(endsWith(value, ".test")) << s.name;
            break;
        case SettingKind::IPV4_ADDRESS:
            EXPECT_TRUE(value.rfind("192.0.2.", 0) == 0 || value.rfind("198.51.100.", 0) == 0 ||
                        value.rfind("203.0.113.", 0) == 0)
                << s.name;
            break;
        case SettingKind::IPV6_ADDRESS:
            EXPECT_EQ(value.rfind("2001:db8:", 0), 0u) << s.name;
            break;
        default:
            EXPECT_FALSE(value.empty()) << s.name;
        }
    }
    for (const Partition& p : partitions)
    {
        EXPECT_TRUE(endsWith(p.texts.at("dnsSuffix"), ".test")) << p.id;
        EXPECT_TRUE(endsWith(p.texts.at("dualStackDnsSuffix"), ".test")) << p.id;
    }
}
} // namespace
