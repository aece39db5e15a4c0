// DSIMetadataFilterFactory: the filter steps of each catalog table and the builder that runs them over the arguments.
#include "DSI/Client/DSIMetadataFilterFactory.h"

#include "DSI/Client/DSIMetadataFilter.h"
#include "DSI/Client/IMetadataFilterFactory.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/IConnection.h"
#include "DSI/IEnvironment.h"
#include "Support/Assertions.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <array>
#include <memory>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
/// What a step does with the argument at the cursor.
enum class StepKind
{
    CatalogOrSchema,        // empty string: null-or-empty filter; otherwise ordinary
    CatalogOrSchemaPattern, // empty string: null-or-empty filter; otherwise pattern
    CatalogMaybePattern,    // as CatalogOrSchemaPattern for ODBC 3 applications of the ODBC interface, else ordinary
    Ordinary,
    Pattern,
    ValueList,
    Scope,      // the 16-bit scope: a small-integer filter
    DataType,   // the 16-bit data type: 0 (all types) makes no filter
    IntegerSet, // every remaining argument as a 32-bit integer, into one filter (also when there are none)
    Skip,       // the argument must exist; no filter
};

// One entry of a table's plan: how to treat the next argument, and the column whose cells the
// resulting filter tests.
struct Step
{
    StepKind kind;
    DSIOutputMetadataColumnTag tag;
};

struct TableSteps
{
    // Rows shorter than six leave the rest value-initialized, and a zeroed step reads as
    // CatalogOrSchema. That is why Run stops at count and not at the array's end.
    std::array<Step, 6> steps;
    int count;
};

// These helpers keep the table rows short; being constexpr, they let the whole table be built at
// compile time.
constexpr Step CoS(DSIOutputMetadataColumnTag in_tag)
{
    return Step{StepKind::CatalogOrSchema, in_tag};
}
constexpr Step CoSPattern(DSIOutputMetadataColumnTag in_tag)
{
    return Step{StepKind::CatalogOrSchemaPattern, in_tag};
}
constexpr Step CatalogMaybePattern(DSIOutputMetadataColumnTag in_tag)
{
    return Step{StepKind::CatalogMaybePattern, in_tag};
}
constexpr Step Ordinary(DSIOutputMetadataColumnTag in_tag)
{
    return Step{StepKind::Ordinary, in_tag};
}
constexpr Step Pattern(DSIOutputMetadataColumnTag in_tag)
{
    return Step{StepKind::Pattern, in_tag};
}
// The tag is only a filler: RunStep does not read it for a Skip.
constexpr Step SKIP{StepKind::Skip, DSI_TAG_CATALOG};

/// The steps of each table id, in the catalog function's argument order.
constexpr TableSteps TABLE_STEPS[] = {
    /* 0 tables */ {{CatalogMaybePattern(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_TABLE_NAME),
                     Step{StepKind::ValueList, DSI_TAG_TABLE_TYPE}},
                    4},
    /* 1 catalogs only */ {{}, 0},
    /* 2 schemas only */ {{}, 0},
    /* 3 table types only */ {{}, 0},
    /* 4 table privileges */ {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_TABLE_NAME)}, 3},
    /* 5 columns */
    {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_TABLE_NAME), Pattern(DSI_TAG_COLUMN_NAME)}, 4},
    /* 6 column privileges */
    {{CoS(DSI_TAG_CATALOG), CoS(DSI_TAG_SCHEMA), Ordinary(DSI_TAG_TABLE_NAME), Pattern(DSI_TAG_COLUMN_NAME)}, 4},
    /* 7 foreign keys */
    {{CoS(DSI_TAG_PKTABLE_CAT), CoS(DSI_TAG_PKTABLE_SCHEM), Ordinary(DSI_TAG_PKTABLE_NAME), CoS(DSI_TAG_FKTABLE_CAT),
      CoS(DSI_TAG_FKTABLE_SCHEM), Ordinary(DSI_TAG_FKTABLE_NAME)},
     6},
    /* 8 primary keys */ {{CoS(DSI_TAG_PKTABLE_CAT), CoS(DSI_TAG_PKTABLE_SCHEM), Ordinary(DSI_TAG_PKTABLE_NAME)}, 3},
    /* 9 special columns */
    {{SKIP, CoS(DSI_TAG_CATALOG), CoS(DSI_TAG_SCHEMA), Ordinary(DSI_TAG_TABLE_NAME),
      Step{StepKind::Scope, DSI_TAG_SCOPE}, SKIP},
     6},
    /* 10 statistics */
    {{CoS(DSI_TAG_CATALOG), CoS(DSI_TAG_SCHEMA), Ordinary(DSI_TAG_TABLE_NAME), SKIP, SKIP}, 5},
    /* 11 procedures */ {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_PROCEDURE_NAME)}, 3},
    /* 12 procedure columns */
    {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_PROCEDURE_NAME), Pattern(DSI_TAG_COLUMN_NAME)},
     4},
    /* 13 type information */ {{Step{StepKind::DataType, DSI_TAG_DATA_TYPE}}, 1},
    /* 14 catalogs and schemas */ {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA)}, 2},
    /* 15 functions */ {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_PROCEDURE_NAME)}, 3},
    /* 16 function columns */
    {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_PROCEDURE_NAME), Pattern(DSI_TAG_COLUMN_NAME)},
     4},
    /* 17 pseudo-columns */
    {{CoS(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_TABLE_NAME), Pattern(DSI_TAG_COLUMN_NAME)}, 4},
    /* 18 attributes */
    {{CatalogMaybePattern(DSI_TAG_TYPE_CAT), CoSPattern(DSI_TAG_TYPE_SCHEM), Pattern(DSI_TAG_UDT_NAME),
      Pattern(DSI_TAG_ATTR_NAME)},
     4},
    /* 19 supertables */
    {{CatalogMaybePattern(DSI_TAG_CATALOG), CoSPattern(DSI_TAG_SCHEMA), Pattern(DSI_TAG_TABLE_NAME)}, 3},
    /* 20 supertypes */
    {{CatalogMaybePattern(DSI_TAG_TYPE_CAT), CoSPattern(DSI_TAG_TYPE_SCHEM), Pattern(DSI_TAG_UDT_NAME)}, 3},
    /* 21 user-defined types */
    {{CatalogMaybePattern(DSI_TAG_TYPE_CAT), CoSPattern(DSI_TAG_TYPE_SCHEM), Pattern(DSI_TAG_UDT_NAME),
      Step{StepKind::IntegerSet, DSI_TAG_UDT_DATA_TYPE}},
     4},
};
// A table id is used directly as the row index, so a new id needs its row at the same position.
// The check compares the counts, not the order: with 22 rows, the last id has to be 21.
static_assert(DSI_METADATA_TABLE_ID_LAST + 1 == std::size(TABLE_STEPS), "one row per table id");

/// Runs the steps of one table over the arguments.
class FilterCreator
{
public:
    // Keeps references to the two strings and iterators into the argument vector, so all three
    // have to outlive the creator, and the vector must not change while it runs.
    FilterCreator(const std::vector<Variant>& in_arguments, DSIMetadataTableID in_tableID,
                  const ovrin_wstring& in_escapeChar, const ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID,
                  IConnection* in_connection)
        : m_tableID(in_tableID), m_escapeChar(in_escapeChar), m_identifierQuoteChar(in_identifierQuoteChar),
          m_connection(in_connection), m_dataAccessApi(0), m_odbcVersion(0), m_filterFactory(nullptr),
          m_isMetadataID(in_isMetadataID), m_current(in_arguments.begin()), m_end(in_arguments.end())
    {
        // The interface in use and the ODBC version are read once from the environment;
        // CatalogMaybePattern is the step that needs them.
        IEnvironment* const environment = m_connection->GetParentEnvironment();
        m_dataAccessApi = environment->GetProperty(DSI_ENV_DATA_ACCESS_API)->GetInt32Value();
        m_odbcVersion = environment->GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value();
        m_filterFactory = m_connection->GetMetadataFilterFactory();
    }

    // Each step takes its arguments from the shared cursor, so the order of steps is the order of
    // arguments. Special columns (table 9) have six steps of which two skip, so six arguments give
    // four filters. Arguments left after the last step are not looked at.
    void Run(const TableSteps& in_steps)
    {
        for (int i = 0; i < in_steps.count; ++i)
            RunStep(in_steps.steps[i]);
    }

    std::vector<std::unique_ptr<DSIMetadataFilter>>& GetFilters() { return m_filters; }

private:
    void RunStep(const Step& in_step)
    {
        switch (in_step.kind)
        {
        case StepKind::CatalogOrSchema:
            return AddCatalogOrSchemaFilter(in_step.tag, false);
        case StepKind::CatalogOrSchemaPattern:
            return AddCatalogOrSchemaFilter(in_step.tag, true);
        case StepKind::CatalogMaybePattern:
            // Version 3 with interface value 0 makes the catalog a pattern; version 2, or any
            // other interface value, makes it an ordinary argument.
            return AddCatalogOrSchemaFilter(in_step.tag, 2 != m_odbcVersion && 0 == m_dataAccessApi);
        case StepKind::Ordinary:
            return AddOrdinaryFilter(in_step.tag);
        case StepKind::Pattern:
            return AddPatternFilter(in_step.tag);
        case StepKind::ValueList:
            return Add(m_filterFactory->CreateValueListFilter(Next().GetWStringValue(), m_escapeChar,
                                                              m_identifierQuoteChar, m_tableID, in_step.tag, true));
        case StepKind::Scope:
            return Add(m_filterFactory->CreateSmallIntFilter(m_tableID, in_step.tag, Next().GetInt16Value()));
        case StepKind::DataType:
        {
            // The argument is taken before the test, so a missing one throws even where no filter
            // would be made. Value 0 adds nothing, leaving the types unrestricted; value 4 adds
            // one filter for 4.
            const short dataType = Next().GetInt16Value();
            if (0 != dataType)
                Add(m_filterFactory->CreateSmallIntFilter(m_tableID, in_step.tag, dataType));
            return;
        }
        case StepKind::IntegerSet:
        {
            // Takes everything up to the end, so this can only be a table's last step. For
            // user-defined types, three name arguments followed by 2001 and 2002 give one filter
            // on the set 2001, 2002.
            std::vector<std::int32_t> values;
            while (m_current != m_end)
                values.push_back(Next().GetInt32Value());
            return Add(m_filterFactory->CreateIntegerSetFilter(m_tableID, in_step.tag, values));
        }
        case StepKind::Skip:
            // Moves the cursor past the argument so that the next step gets its own.
            Next();
            return;
        }
    }

    /// The argument at the cursor; too few arguments throw "CatFnTooFewFilters".
    const Variant& PeekNextFilterValue() const
    {
        // Tested before the dereference, since m_end refers to no element.
        if (m_current == m_end)
            OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CatFnTooFewFilters)));
        return *m_current;
    }

    const Variant& Next()
    {
        // The reference is to the element in the vector, so it stays valid after the cursor moves
        // on.
        const Variant& value = PeekNextFilterValue();
        ++m_current;
        return value;
    }

    // With SQL_ATTR_METADATA_ID on, ordinary and pattern arguments alike become identifier
    // filters. The test comes before Next, so the argument is taken once, by whichever method
    // makes the filter.
    void AddOrdinaryFilter(DSIOutputMetadataColumnTag in_tag)
    {
        if (m_isMetadataID)
            return AddIdentifierFilter(in_tag);
        Add(m_filterFactory->CreateOrdinaryFilter(Next().GetWStringValue(), m_escapeChar, m_identifierQuoteChar,
                                                  m_tableID, in_tag, true));
    }

    void AddPatternFilter(DSIOutputMetadataColumnTag in_tag)
    {
        if (m_isMetadataID)
            return AddIdentifierFilter(in_tag);
        Add(m_filterFactory->CreatePatternValueFilter(Next().GetWStringValue(), m_escapeChar, m_identifierQuoteChar,
                                                      m_tableID, in_tag, true));
    }

    void AddIdentifierFilter(DSIOutputMetadataColumnTag in_tag)
    {
        Add(m_filterFactory->CreateIdentifierFilter(Next().GetWStringValue(), m_escapeChar, m_identifierQuoteChar,
                                                    m_tableID, in_tag, true));
    }

    /// An empty (not NULL) string asks for NULL or empty cells, whatever SQL_ATTR_METADATA_ID says.
    void AddCatalogOrSchemaFilter(DSIOutputMetadataColumnTag in_tag, bool in_asPattern)
    {
        // Only peeks, because AddPatternFilter and AddOrdinaryFilter take the argument themselves.
        // Taking it here would make them read the following one.
        const ovrin_wstring& value = PeekNextFilterValue().GetWStringValue();
        // NULL and empty part ways here: an empty schema yields the null-or-empty filter, while
        // NULL goes on, like "sales", to the ordinary, pattern or identifier filter.
        if (!value.IsNull() && value.IsEmpty())
        {
            Next();
            return Add(m_filterFactory->CreateIsNullOrEmptyFilter(*m_connection, m_tableID, in_tag, true));
        }
        if (in_asPattern)
            AddPatternFilter(in_tag);
        else
            AddOrdinaryFilter(in_tag);
    }

    // Ownership passes to m_filters, so if a later step throws, the filters made so far are
    // deleted with the creator.
    void Add(AutoPtr<DSIMetadataFilter> in_filter) { m_filters.emplace_back(in_filter.Detach()); }

    DSIMetadataTableID m_tableID;
    const ovrin_wstring& m_escapeChar;
    const ovrin_wstring& m_identifierQuoteChar;
    IConnection* m_connection;
    std::int32_t m_dataAccessApi;
    std::int32_t m_odbcVersion;
    // Obtained from the connection and not deleted here.
    IMetadataFilterFactory* m_filterFactory;
    bool m_isMetadataID;
    // The next argument to take; it only moves forward, through Next.
    std::vector<Variant>::const_iterator m_current;
    std::vector<Variant>::const_iterator m_end;
    std::vector<std::unique_ptr<DSIMetadataFilter>> m_filters;
};
} // namespace

// Appends to io_filters and leaves entries already there alone. The caller receives raw pointers
// and owns the filters behind them. When a step throws, nothing has been appended yet. The unnamed
// flag has no effect.
void DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(
    const std::vector<Variant>& in_arguments, DSIMetadataTableID in_tableID, const ovrin_wstring& in_escapeChar,
    const ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID, bool,
    std::vector<DSIMetadataFilter*>& io_filters, IConnection* in_parentConnection)
{
    OVRIN_ASSERT(in_parentConnection);
    // Checked before TABLE_STEPS is indexed; valid ids run from 0 to 21.
    if (in_tableID < 0 || in_tableID > DSI_METADATA_TABLE_ID_LAST)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::InvalidMetadataTableID,
                                                                    std::to_string(static_cast<int>(in_tableID)))));
    }
    FilterCreator creator(in_arguments, in_tableID, in_escapeChar, in_identifierQuoteChar, in_isMetadataID,
                          in_parentConnection);
    creator.Run(TABLE_STEPS[in_tableID]);
    std::vector<std::unique_ptr<DSIMetadataFilter>>& filters = creator.GetFilters();
    // Reserving first means push_back cannot fail for lack of memory after release has given up
    // ownership, so no filter is lost halfway and the list gets all of them or none.
    io_filters.reserve(io_filters.size() + filters.size());
    for (std::unique_ptr<DSIMetadataFilter>& filter : filters)
        io_filters.push_back(filter.release());
}
} // namespace DSI
} // namespace Ovrin
