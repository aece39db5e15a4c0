// The serverless operations' outcome types, instantiated once.
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"

#define ZELVANE_SERVERLESS_OP(NAME, RESULT_KIND)                                                                       \
    KIV_OUTCOME_INSTANCE(, ::Kiv::ZelvaneServerless::Model, NAME, RESULT_KIND,                                         \
                         ::Kiv::ZelvaneServerless::ZelvaneServerlessError)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
template class ::Kiv::Utils::Outcome<::Kiv::NoResult, ::Kiv::ZelvaneServerless::ZelvaneServerlessError>;
