# Builds Conventions.hpp from conventions.json: one constexpr value per platform, each field as the file
# declares it, so that the file stays the one declaration that the C++ code and the test drivers read.
# Included by forms/core/CMakeLists.txt with conventions_json and conventions_header set; CMake runs again
# whenever the file changes.
file(READ ${conventions_json} json)
string(JSON platforms GET "${json}" platforms)
string(JSON platformCount LENGTH "${platforms}")
math(EXPR lastPlatform "${platformCount} - 1")
string(JSON first MEMBER "${platforms}" 0)
string(JSON firstFields GET "${platforms}" ${first})
string(JSON fieldCount LENGTH "${firstFields}")
math(EXPR lastField "${fieldCount} - 1")

set(fields "")
foreach(f RANGE ${lastField})
  string(JSON name MEMBER "${firstFields}" ${f})
  string(JSON type TYPE "${firstFields}" ${name})
  if(type STREQUAL "BOOLEAN")
    string(APPEND fields "    bool ${name};\n")
  elseif(type STREQUAL "STRING")
    string(APPEND fields "    std::u16string_view ${name};\n")
  else()
    message(FATAL_ERROR "${conventions_json}: ${name} is a ${type}; a convention is a string or a boolean")
  endif()
endforeach()

set(values "")
foreach(p RANGE ${lastPlatform})
  string(JSON platform MEMBER "${platforms}" ${p})
  set(initialisers "")
  foreach(f RANGE ${lastField})
    string(JSON name MEMBER "${firstFields}" ${f})
    string(JSON type TYPE "${platforms}" ${platform} ${name})
    string(JSON value GET "${platforms}" ${platform} ${name})
    if(type STREQUAL "BOOLEAN")
      if(value)
        set(value true)
      else()
        set(value false)
      endif()
    else()
      string(REPLACE "\\" "\\\\" value "${value}")
      string(REPLACE "\"" "\\\"" value "${value}")
      string(REPLACE "\r" "\\r" value "${value}")
      string(REPLACE "\n" "\\n" value "${value}")
      set(value "u\"${value}\"")
    endif()
    string(APPEND initialisers "    .${name} = ${value},\n")
  endforeach()
  string(APPEND values "inline constexpr Conventions ${platform}Conventions{\n${initialisers}};\n")
endforeach()

set(header "// Made by forms/core/conventions.cmake from forms/core/conventions.json, which says why each differs.
#pragma once

#include <string_view>

namespace forms {

// Where a platform's own text boxes really differ; every backend takes its platform's value from here.
struct Conventions {
${fields}};

${values}
} // namespace forms
")
# Written only when it changes, so that the files that include it are not built again for nothing.
file(CONFIGURE OUTPUT ${conventions_header} CONTENT "${header}" @ONLY)
