// The declarations of the management model's record and result classes from their member lists: each family header
// lists its classes once as RECORD(<class>, <member list>) and RESULT(<class>, <member list>) rows and expands them
// with these macros; its .cpp expands the same rows into the readers (ZelvaneModelReaders.h). A record nested in
// another is listed before it. Results that share a layout keep their own class over one member list.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/ResponseMetadata.h"
#include "kiv-zelvane/model/ZelvaneEnumerations.h"

/// A record read from one element: its members, has-been-set flags and accessors (KIV_XML_RECORD).
#define ZV_RECORD_CLASS(NAME, LIST)                                                                                    \
    class NAME                                                                                                         \
    {                                                                                                                  \
        KIV_XML_RECORD(NAME, LIST)                                                                                     \
    };
/// A result read from a whole answer, its ResponseMetadata last (KIV_XML_RESULT).
#define ZV_RESULT_CLASS(NAME, LIST)                                                                                    \
    class NAME                                                                                                         \
    {                                                                                                                  \
        KIV_XML_RESULT(NAME, LIST, ResponseMetadata)                                                                   \
    };
