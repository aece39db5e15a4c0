// What a generated client's operation table (one row OP(NAME, RESULT_KIND) per operation, RESULT_KIND Result or
// NoResult) expands into: the declarations of each row's request, result and outcome, and the outcome's explicit
// instantiation; and the result and error types of an outcome type, for the call that makes it.
#pragma once

#include "kiv-sdk-core/NoResult.h"

namespace Kiv
{
namespace Client
{
template <typename ERROR_TYPE> class KIVError;
} // namespace Client
namespace Utils
{
template <typename R, typename E> class Outcome;

/// The result and error types of an outcome type (complete or not).
template <typename OutcomeT> struct OutcomeParts;
template <typename R, typename E> struct OutcomeParts<Outcome<R, E>>
{
    using Result = R;
    using Error = E;
};
} // namespace Utils
} // namespace Kiv

/// In the model namespace: the row's request and result classes declared, and NAME##Outcome over ERROR (over
/// Kiv::NoResult for a NoResult row).
#define KIV_RESULT_TYPE_Result(NAME) NAME##Result
#define KIV_RESULT_TYPE_NoResult(NAME) ::Kiv::NoResult
#define KIV_DECLARE_RESULT_Result(NAME) class NAME##Result;
#define KIV_DECLARE_RESULT_NoResult(NAME)
#define KIV_DECLARE_OPERATION(NAME, RESULT_KIND, ERROR)                                                                \
    class NAME##Request;                                                                                               \
    KIV_DECLARE_RESULT_##RESULT_KIND(NAME) using NAME##Outcome =                                                       \
        ::Kiv::Utils::Outcome<KIV_RESULT_TYPE_##RESULT_KIND(NAME), ERROR>;

/// At global scope: the outcome of a row with a result class, declared (EXTERN extern) or defined (EXTERN empty) as
/// an explicit instantiation, MODEL the model namespace in full; the NoResult outcome is instantiated once, apart.
#define KIV_OUTCOME_INSTANCE_Result(EXTERN, MODEL, NAME, ERROR)                                                        \
    EXTERN template class ::Kiv::Utils::Outcome<MODEL::NAME##Result, ERROR>;
#define KIV_OUTCOME_INSTANCE_NoResult(EXTERN, MODEL, NAME, ERROR)
#define KIV_OUTCOME_INSTANCE(EXTERN, MODEL, NAME, RESULT_KIND, ERROR)                                                  \
    KIV_OUTCOME_INSTANCE_##RESULT_KIND(EXTERN, MODEL, NAME, ERROR)
