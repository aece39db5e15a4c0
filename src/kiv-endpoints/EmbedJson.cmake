# Turns one JSON file into a C++ constant (Kiv::EndpointData::JsonText) whose text keeps the terminating zero.
# Run at build time: cmake -DINPUT=<file.json> -DOUTPUT=<file.cpp> -DSYMBOL=<constant> -DNAME=<name> -P EmbedJson.cmake
file(READ "${INPUT}" text)
set(delimiter "kivjson")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the text \")${delimiter}\"\" that ends the embedded literal")
endif()
cmake_path(GET INPUT FILENAME file_name)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${file_name} by src/kiv-endpoints/EmbedJson.cmake: edit the JSON file instead.
#include \"kiv-endpoints/EndpointData.h\"

namespace Kiv
{
namespace EndpointData
{
namespace
{
constexpr char kText[] = R\"${delimiter}(${text})${delimiter}\";
} // namespace

extern const JsonText ${SYMBOL} = {\"${NAME}\", kText, sizeof(kText)};
} // namespace EndpointData
} // namespace Kiv
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
