# Writes a text file into a C++ header as a wide raw string literal, so that
# a module carries the text it was built with: cmake -DINPUT=... -DOUTPUT=...
# -DNAME=<constant> -P EmbedText.cmake. Written only when it changes.
file(READ "${INPUT}" text)
set(delimiter "embedded")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's end \")${delimiter}\"")
endif()
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${source} at build time; edit that file instead.\n"
  "#pragma once\n"
  "inline constexpr const wchar_t ${NAME}[] = LR\"${delimiter}(${text})${delimiter}\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
