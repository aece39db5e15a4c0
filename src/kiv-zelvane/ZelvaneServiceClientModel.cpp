// The management operations' outcome types, instantiated once.
#include "kiv-zelvane/ZelvaneServiceClientModel.h"

#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND)                                                                    \
    KIV_OUTCOME_INSTANCE(, ::Kiv::Zelvane::Model, NAME, RESULT_KIND, ::Kiv::Zelvane::ZelvaneError)
#include "kiv-zelvane/ZelvaneOperations.def"
template class ::Kiv::Utils::Outcome<::Kiv::NoResult, ::Kiv::Zelvane::ZelvaneError>;
