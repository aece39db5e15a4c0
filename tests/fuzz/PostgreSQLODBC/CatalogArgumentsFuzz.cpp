// Fuzz target: catalog-function arguments (table-type lists included) through the query builder and the statement
// plan. The first byte picks the function and the external findings, the second which arguments are NULL; each
// further byte is one character of the arguments, drawn from the characters that matter to them (comma, quote,
// blanks, the LIKE wildcards, a letter) or, for the byte 7, the end of an argument. The markers of the text must be
// $1 to $n for exactly the n parameters of the plan, and a type list must give one parameter per comma plus one.
#include "DSI/Client/DSIMetadataTableID.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQueryBuilder.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogStatementPlan.h"
#include "Support/Variant.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using Ovrin::DSI::DSIMetadataTableID;
using Ovrin::PostgreSQLODBC::CatalogQueryBuilder;
using Ovrin::PostgreSQLODBC::CatalogQuerySettings;
using Ovrin::PostgreSQLODBC::CatalogStatementPlan;
using Ovrin::Support::Variant;

namespace
{
// The functions with a statement and their number of arguments.
constexpr struct
{
    DSIMetadataTableID id;
    std::size_t arguments;
} FUNCTIONS[] = {
    {Ovrin::DSI::DSI_METADATA_TABLES, 4},       {Ovrin::DSI::DSI_METADATA_TABLE_PRIVILEGES, 3},
    {Ovrin::DSI::DSI_METADATA_COLUMNS, 4},      {Ovrin::DSI::DSI_METADATA_FOREIGN_KEYS, 6},
    {Ovrin::DSI::DSI_METADATA_PRIMARY_KEYS, 3}, {Ovrin::DSI::DSI_METADATA_SPECIAL_COLUMNS, 6},
    {Ovrin::DSI::DSI_METADATA_PROCEDURES, 3},   {Ovrin::DSI::DSI_METADATA_PROCEDURE_COLUMNS, 4},
};
constexpr char CHARACTERS[] = {' ', ',', '\'', '\t', '%', '_', 'a'};

std::set<int> MarkersOf(const std::string& in_text)
{
    std::set<int> out;
    for (std::size_t at = in_text.find('$'); std::string::npos != at; at = in_text.find('$', at + 1))
    {
        std::size_t end = at + 1;
        while (end < in_text.size() && std::isdigit(static_cast<unsigned char>(in_text[end])))
            ++end;
        if (end > at + 1)
            out.insert(std::stoi(in_text.substr(at + 1, end - at - 1)));
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    if (in_size < 2)
        return 0;
    const auto& function = FUNCTIONS[in_data[0] % std::size(FUNCTIONS)];
    const bool external = 0 != (in_data[0] & 0x10);
    const bool local = 0 != (in_data[0] & 0x20);
    CatalogQuerySettings settings;
    settings.databaseMetadataCurrentDbOnly = 0 == (in_data[0] & 0x40);
    settings.datashareEnabled = true;
    std::vector<std::string> texts(function.arguments);
    std::size_t current = 0;
    for (std::size_t i = 2; i < in_size && current < texts.size(); ++i)
    {
        const std::uint8_t c = in_data[i] % 8;
        if (7 == c)
            ++current;
        else
            texts[current] += CHARACTERS[c];
    }
    std::vector<Variant> filters;
    for (std::size_t i = 0; i < texts.size(); ++i)
        filters.push_back(0 != (in_data[1] & (1u << i)) ? Variant() : Variant(Ovrin::Support::ovrin_wstring(texts[i])));
    if (Ovrin::DSI::DSI_METADATA_FOREIGN_KEYS == function.id && filters[2].GetWStringValue().IsNull() &&
        filters[5].GetWStringValue().IsNull())
        return 0; // refused before it reaches the driver
    std::string text;
    if (!CatalogQueryBuilder::BuildCatalogQuery(function.id, filters, external, local, false, settings, text))
        std::abort();
    const CatalogStatementPlan plan =
        CatalogStatementPlan::Make(function.id, filters, external, local, false, settings);
    std::set<int> expected;
    for (int n = 1; n <= static_cast<int>(plan.parameters.size()); ++n)
        expected.insert(n);
    if (expected != MarkersOf(text))
        std::abort();
    if (Ovrin::DSI::DSI_METADATA_TABLES == function.id && !filters[3].GetWStringValue().IsNull() && texts[3] != "%")
    {
        const std::size_t items = static_cast<std::size_t>(std::count(texts[3].begin(), texts[3].end(), ',')) + 1;
        if (CatalogStatementPlan::SplitTableTypes(texts[3]).size() != items)
            std::abort();
    }
    return 0;
}
