// The readers of the management model's record and result classes, for the family sources that expand their rows
// with them: a result's element is its class name and its debug line's tag "Kiv::Zelvane::Model::<class>".
#pragma once

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

#define ZV_RECORD_READER(NAME, LIST) KIV_XML_RECORD_READER(NAME, LIST)
#define ZV_RESULT_READER(NAME, LIST) KIV_XML_RESULT_READER(NAME, LIST, "Kiv::Zelvane::Model::")
