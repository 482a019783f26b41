# Writes a C++ file holding the named files as byte arrays, for the Linux resource table.
# Called with -DOUTPUT=<file> -DRESOURCES="NAME=path;NAME=path".
set(body "")
set(table "")
set(index 0)
foreach(entry IN LISTS RESOURCES)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} name)
  math(EXPR start "${eq} + 1")
  string(SUBSTRING "${entry}" ${start} -1 path)
  file(READ "${path}" hex HEX)
  file(SIZE "${path}" size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND body "alignas(16) const unsigned char resource${index}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${name}\", resource${index}, ${size}u},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  string(APPEND table "    {\"\", nullptr, 0u},\n")
endif()
file(WRITE "${OUTPUT}.tmp"
"// Generated from resources/ at build time; do not edit.
#include \"platform/embedded_resources.h\"

namespace platform {
namespace {
${body}}  // namespace

const EmbeddedResource embeddedResources[] = {
${table}};
const std::size_t embeddedResourceCount = ${index};

}  // namespace platform
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
